#pragma once

#include <juce_core/juce_core.h>

// The order in which the preset menus and NEXT/PREV see a preset folder: only names ending
// in ".preset" in any letter case (presets, and the sub-folders that group them), each group
// sorted by full path compared case-insensitively, all files before all sub-folders. Hidden
// files are not listed.
namespace PresetListing
{
[[nodiscard]] juce::Array<juce::File> listPresetFiles (const juce::File& folder);
[[nodiscard]] juce::Array<juce::File> listPresetFolders (const juce::File& folder);

// Files, then sub-folders. A file or a missing folder has no entries.
[[nodiscard]] juce::Array<juce::File> listEntries (const juce::File& folder);

// The listing order of two paths of one group: upper-cased code points, one by one.
[[nodiscard]] bool comesBefore (const juce::File& a, const juce::File& b);
} // namespace PresetListing
