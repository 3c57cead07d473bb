#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// One factory main preset as hosts list it.
struct FactoryPresetEntry
{
    juce::File file;
    juce::StringArray path; // folders without their ".preset" extension, then the preset's name
    juce::String label;     // the path joined with " - ": "Techno - Rumble", "Default"
};

// Every main preset below the factory folder's Presets/main, in a stable order. Hosts that
// show a flat list get the folder in each label.
[[nodiscard]] std::vector<FactoryPresetEntry> listFactoryMainPresets (const juce::File& factoryFolder);
