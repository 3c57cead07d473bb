#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// Pictures of the real editor for the user manual, drawn offscreen from a fixed state: the
// factory "Default" preset, no host (so the default tempo), no sound played, a fresh user
// folder. The same build draws the same pixels every time: nothing depends on the clock, on
// chance or on the fonts of the machine (the editor embeds its own).
namespace EditorPictures
{
// One view of the editor: the whole editor, or one of the windows it opens over itself.
struct View
{
    const char* name;        // the picture's file name without extension
    const char* description; // what it shows, for the manual's alternative texts
};

// The views in the order the manual shows them: the main view, the EDIT, WAVE and INFO
// windows and the preset manager.
const std::vector<View>& getViews();

// A view drawn at a zoom (1 or 2): an image of the editor's content area at that scale, or
// of the part of it a window covers. On failure, an invalid image and `error` says why.
juce::Image render (const View& view, float zoom, juce::String& error);

// The file name of a view's picture at a zoom: "NAME.png" at zoom 1, "NAME@2x.png" at 2.
juce::String fileNameFor (const View& view, float zoom);

// Every view at zoom 1 and 2 as PNG files into the folder; an error text, or empty when all
// were written.
juce::String writeAll (const juce::File& folder);
} // namespace EditorPictures
