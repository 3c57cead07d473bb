#pragma once

#include <juce_core/juce_core.h>

#include <variant>

// The command line of thudmor-pack.
struct PackOptions
{
    enum class Command
    {
        help,
        build,
        install
    };

    Command command = Command::help;

    // build
    juce::File folder;
    juce::File output;
    juce::String name;
    juce::String author;
    juce::File readme;
    juce::File image;

    // install
    juce::File pack;
    bool yes = false;

    juce::File factoryFolder;
};

// The options, or one line saying what is wrong with them.
[[nodiscard]] std::variant<PackOptions, juce::String> parsePackOptions (const juce::StringArray& arguments);

[[nodiscard]] juce::String getPackHelpText();
