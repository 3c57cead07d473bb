#pragma once

#include <juce_core/juce_core.h>

// The folder model the preset menus and the preset steps share. Below a preset root, a
// preset is a file ending in ".preset" and a preset sub-folder is a directory whose name
// also ends in ".preset"; other directories (a ".data" companion, a plain folder) are not
// part of the menus. Within a folder, files and sub-folders are each ordered by full path,
// compared case-insensitively code point by code point.
namespace PresetListing
{
inline const juce::String presetWildcard = "*.preset";
inline const juce::String addOnPacksFolderName = "Add-On Packs.preset";

// The folder's preset files, not recursive, in listing order. Hidden files (the temporary
// file of a save in progress) are left out.
[[nodiscard]] juce::Array<juce::File> presetFiles (const juce::File& folder);

// The folder's preset sub-folders, not recursive, in listing order.
[[nodiscard]] juce::Array<juce::File> presetFolders (const juce::File& folder);

// Sorts files by full path, upper-cased code point by code point.
void sortByPath (juce::Array<juce::File>& files);

// The name a menu shows: the file or folder name without its extension.
[[nodiscard]] juce::String displayName (const juce::File& file);
} // namespace PresetListing
