#include "editor/WindowSizes.h"
#include "common/LogCapture.h"

#include <gtest/gtest.h>

namespace
{
void writeSizesFile (const juce::String& text)
{
    if (text.isEmpty())
        WindowSizes::getFile().deleteFile();
    else
        ASSERT_TRUE (WindowSizes::getFile().replaceWithText (text));
}
} // namespace

TEST (WindowSizes, TheSavedZoomReadsAsTheEditorOpensWithIt)
{
    struct Case
    {
        const char* file;
        float zoom;        // what loadZoom gives
        int width, height; // the size an editor opens at on a large display
        bool logged;       // a file that is there but cannot be read says so
    };
    const Case cases[]{
        { "", 1.0f, 222, 750, false }, // no file: the normal first run
        { R"(<?xml version="1.0"?><window_sizes zoom="1.5"/>)", 1.5f, 333, 1125, false },
        { R"(<window_sizes zoom="0.3"/>)", 1.0f, 222, 750, false },
        { R"(<window_sizes zoom="0.5"/>)", 0.5f, 111, 375, false },
        { R"(<window_sizes zoom="3.0"/>)", 3.0f, 444, 1500, false },
        { R"(<window_sizes zoom="2"/>)", 2.0f, 444, 1500, false },
        { R"(<window_sizes zoom="large"/>)", 1.0f, 222, 750, false }, // reads as 0, as JUCE reads numbers
        { R"(<window_sizes/>)", 1.0f, 222, 750, true },
        { R"(<window_sizes zoom="nan"/>)", 1.0f, 222, 750, true },
        { R"(<window_sizes zoom="1.5")", 1.0f, 222, 750, true },
        { "\x01\x02 not xml at all", 1.0f, 222, 750, true },
    };

    const juce::Rectangle<int> largeDisplay (0, 0, 2560, 1600);
    LogCapture log;
    for (const auto& c : cases)
    {
        writeSizesFile (c.file);
        log.mark();
        const auto zoom = WindowSizes::loadZoom();
        EXPECT_FLOAT_EQ (zoom, c.zoom) << c.file;
        EXPECT_EQ (WindowSizes::openingSize (zoom, largeDisplay), juce::Rectangle<int> (c.width, c.height)) << c.file;
        EXPECT_EQ (log.containsStart ("loadZoom", "ERROR", "Unreadable window sizes file"), c.logged) << c.file;
    }
    WindowSizes::getFile().deleteFile();
}

TEST (WindowSizes, AZoomTheDisplaysCannotHoldOpensAtZoomOne)
{
    EXPECT_EQ (WindowSizes::openingSize (2.0f, { 0, 0, 1920, 1000 }), juce::Rectangle<int> (222, 750));
    EXPECT_EQ (WindowSizes::openingSize (1.2f, { 0, 0, 1920, 1000 }), juce::Rectangle<int> (266, 900));
    // Two displays side by side: the combined area's height counts.
    EXPECT_EQ (WindowSizes::openingSize (2.0f, { 0, 0, 3840, 1500 }), juce::Rectangle<int> (444, 1500));
    // Nothing known about the displays (no display at all): the zoom stands.
    EXPECT_EQ (WindowSizes::openingSize (2.0f, {}), juce::Rectangle<int> (444, 1500));
}

TEST (WindowSizes, SavesTheZoomAsAWindowSizesTree)
{
    WindowSizes::saveZoom (1.5f);
    const auto text = WindowSizes::getFile().loadFileAsString();
    EXPECT_TRUE (text.startsWith ("<?xml")) << text;
    EXPECT_TRUE (text.contains ("\r\n")) << text;
    EXPECT_TRUE (text.contains ("<window_sizes zoom=\"1.5\"/>")) << text;
    EXPECT_FLOAT_EQ (WindowSizes::loadZoom(), 1.5f);

    // Nothing is left beside the file.
    EXPECT_EQ (
        WindowSizes::getFile().getParentDirectory().getNumberOfChildFiles (juce::File::findFiles, "*window_sizes*"), 1);
    WindowSizes::getFile().deleteFile();
}
