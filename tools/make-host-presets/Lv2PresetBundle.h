#pragma once

#include <juce_core/juce_core.h>

#include <vector>

struct Lv2Preset
{
    juce::StringArray path; // where the preset lives, which makes its URI
    juce::String label;
    juce::MemoryBlock state; // the plug-in's state blob
};

// Writes an LV2 bundle (manifest.ttl and presets.ttl) that declares each preset for the
// plug-in. A preset's state is the one property the plug-in's LV2 state interface stores and
// restores: its state blob as JUCE's base64 text. Returns an empty text, or what went wrong.
juce::String writeLv2PresetBundle (const juce::File& bundle, const juce::String& pluginUri,
                                   const std::vector<Lv2Preset>& presets);
