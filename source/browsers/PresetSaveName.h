#pragma once

#include <juce_core/juce_core.h>

// The name typed into Save...: a preset name, or "sub-folder/name" for a sub-folder that
// exists inside the user's presets folder (the folders the preset manager shows, named as it
// shows them, with or without their ".preset" extension). Nothing outside that folder can be
// named: no "..", no absolute path.
namespace PresetSaveName
{
struct Resolved
{
    juce::String error;       // why the name is refused; empty when it can be saved
    juce::String storeName;   // the name to give the preset store (relative to its root)
    juce::File file;          // the preset file that will be written
    juce::String displayName; // the preset's own name, without its folders
};

[[nodiscard]] Resolved resolve (const juce::String& typed, const juce::File& userRoot);
} // namespace PresetSaveName
