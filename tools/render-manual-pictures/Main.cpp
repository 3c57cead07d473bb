// render-manual-pictures: draws the pictures of the user manual from the editor itself, in a
// fixed state, into a folder. The build runs it; nothing it draws depends on the machine's
// user, clock or display.

#include "common/OptionValue.h"
#include "editor/ThudmorEditorHook.h"
#include "render-manual-pictures/EditorPictures.h"
#include "support/Folders.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace
{
constexpr int exitFailure = 1;
constexpr int exitUsage = 2;

constexpr const char* helpText =
    "Usage: render-manual-pictures OUTPUT_FOLDER [--factory-dir DIR]\n"
    "Draws the editor's views for the user manual (the main view, the EDIT, WAVE and INFO\n"
    "windows and the preset manager) at zoom 1 and 2 as PNG files into OUTPUT_FOLDER.\n"
    "  --factory-dir DIR  read the factory presets and samples from DIR\n";

// The editor reads the user's settings, presets and window size: a fresh home of its own
// makes every run start from the same state (no presets of the user's, zoom 1).
class PrivateHome
{
public:
    PrivateHome()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("thudmor-manual-pictures-" + juce::String ((int) ::getpid()), "", false);
        folder.createDirectory();
        const auto set = [] (const char* name, const juce::File& value)
        { ::setenv (name, value.getFullPathName().toRawUTF8(), 1); };
        set ("HOME", folder);
        set ("XDG_DATA_HOME", folder.getChildFile (".local/share"));
        set ("XDG_CONFIG_HOME", folder.getChildFile (".config"));
    }
    ~PrivateHome() { folder.deleteRecursively(); }

    PrivateHome (const PrivateHome&) = delete;
    PrivateHome& operator= (const PrivateHome&) = delete;

private:
    juce::File folder;
};
} // namespace

int main (int argc, char** argv)
{
    installThudmorEditor();
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::createStringFromData (argv[i], (int) std::strlen (argv[i])));

    juce::File output, factory;
    juce::String error;
    for (int i = 0; i < arguments.size() && error.isEmpty(); ++i)
    {
        const auto& argument = arguments[i];
        if (argument == "--help" || argument == "-h")
        {
            std::cout << helpText;
            return 0;
        }
        if (argument == "--factory-dir" || argument.startsWith ("--factory-dir="))
        {
            std::optional<juce::String> inlineValue;
            if (argument.containsChar ('='))
                inlineValue = argument.fromFirstOccurrenceOf ("=", false, false);
            takeOptionValue ("--factory-dir", inlineValue, arguments, i, error,
                             [&] (const juce::String& value) { factory = fileFromArgument (value); });
        }
        else if (argument.startsWith ("-"))
            error = "unknown option " + argument;
        else if (output != juce::File())
            error = "more than one output folder";
        else
            output = fileFromArgument (argument);
    }
    if (error.isEmpty() && output == juce::File())
        error = "no output folder (see --help)";
    if (error.isEmpty() && factory != juce::File() && ! factory.isDirectory())
        error = "no factory folder " + factory.getFullPathName();
    if (error.isNotEmpty())
    {
        std::cerr << "render-manual-pictures: " << error << std::endl;
        return exitUsage;
    }

    const PrivateHome home;
    // Drawn offscreen, with no display at all: one found by chance (without DISPLAY the
    // framework tries ":0", which on a build machine may be some test's private server) could
    // only make runs differ.
    ::setenv ("DISPLAY", ":65535", 1);
    const juce::ScopedJuceInitialiser_GUI juce;
    if (factory != juce::File())
        setFactoryFolderOverride (factory);

    if (const auto failure = EditorPictures::writeAll (output); failure.isNotEmpty())
    {
        std::cerr << "render-manual-pictures: " << failure << std::endl;
        return exitFailure;
    }
    std::cout << "wrote the manual's pictures into " << output.getFullPathName() << std::endl;
    return 0;
}
