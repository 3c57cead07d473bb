// thudmor-pack: builds an add-on pack from a folder of presets, or installs one, through the
// same code as the plug-in's pack builder and installer.

#include "support/Folders.h"
#include "thudmor-pack/PackCommands.h"
#include "thudmor-pack/PackOptions.h"

#include <juce_events/juce_events.h>

#include <cstring>
#include <iostream>

namespace
{
constexpr int exitUsage = 2;
}

int main (int argc, char** argv)
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::createStringFromData (argv[i], (int) std::strlen (argv[i])));

    const auto parsed = parsePackOptions (arguments);
    if (const auto* error = std::get_if<juce::String> (&parsed))
    {
        std::cerr << "thudmor-pack: " << *error << std::endl;
        return exitUsage;
    }

    const auto& options = std::get<PackOptions> (parsed);
    if (options.command == PackOptions::Command::help)
    {
        std::cout << getPackHelpText();
        return 0;
    }

    const juce::ScopedJuceInitialiser_GUI juce;
    if (options.factoryFolder != juce::File())
        setFactoryFolderOverride (options.factoryFolder);

    return options.command == PackOptions::Command::build ? runBuild (options, std::cout, std::cerr)
                                                          : runInstall (options, std::cout, std::cerr);
}
