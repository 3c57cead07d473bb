#pragma once

#include <juce_core/juce_core.h>

// Writes the additional content into a folder (factory/additional): "content.xml" and one
// zip archive, "Extra Attacks.zip", that unpacks into the user data folder as
//   Sounds/Extra Attacks/<bank>/<sample>.wav
//   Presets/attack/Extra Attacks.preset/<bank>.preset
// Returns an empty text, or what went wrong.
juce::String writeAdditionalContent (const juce::File& folder);

inline constexpr const char* additionalArchiveName = "Extra Attacks.zip";
