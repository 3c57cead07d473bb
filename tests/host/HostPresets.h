#pragma once

#include "common/TestEnvironment.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <optional>

// The source tree's main factory presets.
[[nodiscard]] juce::File factoryPresets();

// What the host sees differently from what a main preset file sets, one text per parameter
// (empty when the host shows the preset's values), in the latest compatibility mode.
[[nodiscard]] juce::StringArray hostDifferencesFrom (juce::AudioPluginInstance& plugin, const juce::File& preset);

// The source tree's factory content where a hosted plug-in looks for installed content (the
// first of the XDG data folders), for the object's lifetime.
class ScopedFactoryContent
{
public:
    ScopedFactoryContent();
    ~ScopedFactoryContent();

    ScopedFactoryContent (const ScopedFactoryContent&) = delete;
    ScopedFactoryContent& operator= (const ScopedFactoryContent&) = delete;

private:
    ScopedTestFolder data{ "xdg-data" };
    std::optional<juce::String> previous;
};

// The user's "Default" main preset set aside, so that a new instance starts from the
// factory's (and its store's last loaded preset is the factory's Default).
class ScopedUserDefaultAside
{
public:
    ScopedUserDefaultAside();
    ~ScopedUserDefaultAside();

    ScopedUserDefaultAside (const ScopedUserDefaultAside&) = delete;
    ScopedUserDefaultAside& operator= (const ScopedUserDefaultAside&) = delete;

private:
    juce::File userDefault, aside;
};
