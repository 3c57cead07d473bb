#pragma once

#include <juce_core/juce_core.h>

// NEXT and PREV: the preset after or before `current` in the listing order of the tree below
// `root` (files of a folder before its sub-folders, depth first). Folders are never a
// result and empty folders are passed over. The walk ends at the root's first and last
// preset, so a step past either finds nothing (an empty file).
//
// A walk that starts outside the root (a factory preset loaded through the user's store)
// climbs to the first folder whose parent lists no presets and goes round inside it: past
// the last factory preset comes the first again.
namespace PresetWalk
{
[[nodiscard]] juce::File next (const juce::File& current, const juce::File& root);
[[nodiscard]] juce::File previous (const juce::File& current, const juce::File& root);
} // namespace PresetWalk
