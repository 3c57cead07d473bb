#include "HostedPlugin.h"
#include "common/VirtualDisplay.h"
#include "host/ScreenMouse.h"

#include <cstdio>
#include <cstdlib>

// Under valgrind --tool=callgrind --instr-atstart=no only the open itself is counted.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define THUDMOR_COUNT_FROM_HERE CALLGRIND_START_INSTRUMENTATION
#define THUDMOR_COUNT_UNTIL_HERE CALLGRIND_STOP_INSTRUMENTATION
#else
#define THUDMOR_COUNT_FROM_HERE
#define THUDMOR_COUNT_UNTIL_HERE
#endif

// The framework's own step of its Linux message loop: the plug-in's window events arrive
// through the host's run loop, so the host keeps it turning.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
constexpr int editorWidth = 222, editorHeight = 750;
// Beside the selected layer tab's lamp, where its grey face shows once the editor is drawn.
const juce::Point<int> selectedTabBackground{ 10 + 24, 10 + 1 };

bool runHostLoopUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounterHiRes() + timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounterHiRes() >= end)
            return condition();
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    return true;
}

bool isEditorGrey (juce::Colour pixel)
{
    return std::abs (pixel.getRed() - 0x80) <= 2 && std::abs (pixel.getGreen() - 0x80) <= 2
           && std::abs (pixel.getBlue() - 0x80) <= 2;
}

// The settings of a user who has seen the welcome screen, or of a first run; the factory
// content of the source tree where an installed plug-in finds its own.
void prepareHome (bool withWelcomeScreen)
{
    const juce::File home (juce::SystemStats::getEnvironmentVariable ("HOME", {}));
    const auto dataDir = home.getChildFile ("share");
    dataDir.getChildFile ("Vellmark").createDirectory();
    juce::File (THUDMOR_FACTORY_DIR).createSymbolicLink (dataDir.getChildFile ("Vellmark/Thudmor"), true);
    ::setenv ("XDG_DATA_DIRS", dataDir.getFullPathName().toRawUTF8(), 1);

    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    const juce::File configHome (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {}));
    juce::PropertiesFile settings (configHome.getChildFile ("Vellmark/Thud Mor.settings"), options);
    settings.setValue ("RunWizardOnOpen", withWelcomeScreen);
    settings.saveIfNeeded();
}
} // namespace

int measureFirstEditorOpen (bool withWelcomeScreen)
{
    juce::String why;
    if (! VirtualDisplay::ensure (why))
    {
        std::printf ("no display: %s\n", why.toRawUTF8());
        return 1;
    }
    prepareHome (withWelcomeScreen);

    const juce::ScopedJuceInitialiser_GUI juce;
    ScreenMouse screen;
    juce::String error;
    auto plugin = loadBuiltPlugin (48000.0, 512, error);
    if (plugin == nullptr)
    {
        std::printf ("%s\n", error.toRawUTF8());
        return 1;
    }

    // The host's window is up before the user asks for the editor.
    juce::Component frame;
    frame.setSize (editorWidth, editorHeight);
    frame.setTopLeftPosition (40, 40);
    frame.addToDesktop (0);
    frame.setVisible (true);
    runHostLoopUntil ([&] { return frame.isShowing() && frame.getPeer() != nullptr; }, 5000);
    const auto probe = frame.localPointToGlobal (selectedTabBackground);
    if (isEditorGrey (screen.pixelAt (probe)))
    {
        std::printf ("the window shows the editor's grey before the editor\n");
        return 1;
    }

    // "Open" is from the host's request for the editor until its first complete frame is on
    // the screen: the framework paints a window's whole dirty area into one image and puts it
    // on the screen at once, so the probe's grey appearing on the display (read back from the
    // X server, not from the editor) means the whole first frame has arrived.
    THUDMOR_COUNT_FROM_HERE;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    const auto created = juce::Time::getMillisecondCounterHiRes();
    if (editor == nullptr)
    {
        std::printf ("the plug-in made no editor\n");
        return 1;
    }
    frame.addAndMakeVisible (*editor);
    const bool drawn = runHostLoopUntil ([&] { return isEditorGrey (screen.pixelAt (probe)); }, 10000);
    const auto shown = juce::Time::getMillisecondCounterHiRes();
    THUDMOR_COUNT_UNTIL_HERE;
    frame.removeChildComponent (editor.get());
    editor.reset();
    if (! drawn)
    {
        std::printf ("the editor was not drawn within 10 s\n");
        return 1;
    }
    std::printf ("open_ms %.3f create_ms %.3f\n", shown - start, created - start);
    return 0;
}
