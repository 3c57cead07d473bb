#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// One preset of an LV2 bundle as a host reads it through the LV2 library (lilv).
struct Lv2PresetRead
{
    juce::String uri;
    juce::String label;
    juce::String appliesTo;
    juce::String stateText; // the preset's state, in the text form JUCE's LV2 host applies
};

// Every preset that the bundle declares, in the order the library lists them.
[[nodiscard]] std::vector<Lv2PresetRead> readLv2Presets (const juce::File& bundle);
