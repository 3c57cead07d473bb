#pragma once

#include <juce_core/juce_core.h>

// The order in which the preset menus and NEXT/PREV see a preset folder: only names ending
// in ".preset" in any letter case (presets, and the sub-folders that group them), each group
// sorted by full path compared case-insensitively, all files before all sub-folders. Hidden
// files are not listed. Other directories (a ".data" companion, a plain folder) are not part
// of the menus.
namespace PresetListing
{
// The user's folder of installed add-on packs, directly in the user root.
inline const juce::String addOnPacksFolderName = "Add-On Packs.preset";

[[nodiscard]] juce::Array<juce::File> listPresetFiles (const juce::File& folder);
[[nodiscard]] juce::Array<juce::File> listPresetFolders (const juce::File& folder);

// Files, then sub-folders. A file or a missing folder has no entries.
[[nodiscard]] juce::Array<juce::File> listEntries (const juce::File& folder);

// The listing order of two paths of one group: upper-cased code points, one by one.
[[nodiscard]] bool comesBefore (const juce::File& a, const juce::File& b);

// Sorts files into the listing order (names differing only in case in one fixed order).
void sortByPath (juce::Array<juce::File>& files);

// The name a menu shows: the file or folder name without its extension.
[[nodiscard]] juce::String displayName (const juce::File& file);

// What loading a preset of a folder ("main", "attack") is called as a step that can be undone.
[[nodiscard]] juce::String loadStepName (const juce::String& folder);
} // namespace PresetListing
