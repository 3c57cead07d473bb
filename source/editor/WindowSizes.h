#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's zoom, remembered between sessions in "thudmor_window_sizes.dat" in the user
// data folder.
namespace WindowSizes
{
inline constexpr int baseWidth = 222;
inline constexpr int baseHeight = 750;
inline constexpr float smallestZoom = 0.5f;
inline constexpr float largestZoom = 2.0f;

[[nodiscard]] juce::File getFile();

// The saved zoom, or 1 when it is below the smallest (a missing, unreadable or damaged file
// counts as 0); a larger zoom is returned as saved and callers clamp it to the largest.
[[nodiscard]] float loadZoom();

// Replaces the file; a failed write leaves the previous file and is not reported.
void saveZoom (float zoom);

// The size an editor opens at for a saved zoom: the zoom clamped to the allowed range, or
// zoom 1 when the displays' combined user area is less tall than that (an empty area, when
// no display is known, does not limit the size).
[[nodiscard]] juce::Rectangle<int> openingSize (float savedZoom, juce::Rectangle<int> displayArea);

// The largest size the corner handle may give an editor whose top-left corner stays at
// `editorTopLeft` on the screen, so that the window (which adds `windowRight` pixels to the
// right of the editor and `windowBelow` below it) stays inside the display's user area: at
// most the largest zoom, at least the smallest, in the editor's proportions. An empty area,
// when no display is known, limits nothing.
[[nodiscard]] juce::Rectangle<int> largestFittingSize (juce::Point<int> editorTopLeft, int windowRight, int windowBelow,
                                                       juce::Rectangle<int> userArea);
} // namespace WindowSizes
