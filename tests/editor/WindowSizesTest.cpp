/*
 * Checks how the editor's zoom is saved to and read from its window sizes file, and how a zoom and
 * a display area become the editor's size. loadZoom falls back to 1 for a missing file, a value
 * below 0.5, a non-number or a broken file, but it logs only when a file is present yet
 * unreadable. openingSize scales a 222 by 750 base, caps the zoom at 2 and drops to zoom 1 when
 * the display is too short. largestFittingSize bounds a corner drag by the display. Every test
 * uses the one path from getFile, so each test removes the file when it is done.
 */
#include "editor/WindowSizes.h"
#include "common/GuiTestSupport.h"
#include "common/LogCapture.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "editor/VellmarkKick7702AudioProcessorEditor.h"

#include <gtest/gtest.h>

namespace
{
// Empty text means no file at all. A failing ASSERT_TRUE inside this void helper returns only from
// the helper, not from the calling test.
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
    // The opening size is the base times the zoom, capped at zoom 2: 1.5 gives 333 by 1125 and 0.5
    // gives 111 by 375, while both 3.0 and 2 open at 444 by 1500. A zoom of 0.3 is below the 0.5
    // floor, so it reads as 1 and is not logged.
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

    // At 1600 pixels high, this display can hold zoom 2's 1500-pixel height.
    const juce::Rectangle<int> largeDisplay (0, 0, 2560, 1600);
    LogCapture log;
    for (const auto& c : cases)
    {
        writeSizesFile (c.file);
        // Marking the log before each load ties the log check to that case.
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
    // A 1000-pixel display cannot hold zoom 2's 1500 pixels, so the editor falls back to zoom 1.
    // Zoom 1.2 needs 900 pixels, which fits, and 222 × 1.2 = 266.4 gives a width of 266.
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

TEST (WindowSizes, TheCornerMayGrowTheEditorOnlyAsFarAsTheDisplayReaches)
{
    const juce::Rectangle<int> display (0, 0, 1920, 1080);
    struct Case
    {
        const char* what;
        juce::Point<int> editorTopLeft;
        int windowRight, windowBelow;
        juce::Rectangle<int> userArea;
        juce::Rectangle<int> largest;
    };
    // Height rules here. A top at y 80 on a 1080-pixel display leaves 1000 pixels, a zoom of
    // 1000/750, so the width is 296. A window frame of 30 below leaves 970, giving 287 by 970. The
    // second display ends at 3200 by 1024, so a top at 100 leaves 924 pixels and a width of 273. A
    // top at 900 leaves only 180 pixels, so the size is held at zoom 0.5.
    const Case cases[]{
        { "room for zoom 2", { 0, 0 }, 0, 0, { 0, 0, 1920, 1600 }, { 444, 1500 } },
        { "the display's bottom", { 100, 80 }, 0, 0, display, { 296, 1000 } },
        { "the window's border and frame below", { 100, 80 }, 4, 30, display, { 287, 970 } },
        { "a panel at the bottom of the display", { 100, 80 }, 0, 0, { 0, 0, 1920, 1040 }, { 284, 960 } },
        { "the display's right edge", { 1700, 0 }, 0, 0, display, { 219, 743 } },
        { "a second display to the right", { 2000, 100 }, 0, 0, { 1920, 0, 1280, 1024 }, { 273, 924 } },
        { "never below zoom 0.5", { 100, 900 }, 0, 0, display, { 111, 375 } },
        { "no display known", { 100, 900 }, 0, 0, {}, { 444, 1500 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (WindowSizes::largestFittingSize (c.editorTopLeft, c.windowRight, c.windowBelow, c.userArea),
                   c.largest)
            << c.what;
}

// A producer drags the corner of an editor that sits low on the screen: the window stops
// growing where its corner would leave the display, so the handle stays within reach.
TEST (WindowSizes, DraggingTheCornerKeepsTheEditorOnTheDisplay)
{
    // With no saved file, the editor opens at zoom 1.
    WindowSizes::getFile().deleteFile();
    VellmarkKick7702AudioProcessor processor;
    std::unique_ptr<VellmarkKick7702AudioProcessorEditor> editor (
        dynamic_cast<VellmarkKick7702AudioProcessorEditor*> (processor.createEditor()));
    ASSERT_NE (editor, nullptr);
    // A top at y 500 means zoom 2 would run past the display's bottom, which the assert below
    // confirms.
    editor->setTopLeftPosition (60, 500);
    editor->addToDesktop (0);
    editor->setVisible (true);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return editor->isShowing(); }));
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (editor->getScreenBounds());
    ASSERT_NE (display, nullptr);
    const auto bottom = display->userArea.getBottom();
    ASSERT_GT (editor->getScreenY() + 1500, bottom) << "zoom 2 would leave the display";

    auto& corner = editor->getResizer().getCorner();
    const auto grip = SyntheticMouse::centreOf (corner);
    SyntheticMouse mouse;
    mouse.down (corner, grip);
    // The drag overshoots far beyond the display, so only the fitting rule limits the size.
    mouse.drag (corner, grip + juce::Point<float> (300.0f, 2000.0f));
    mouse.up (corner, grip + juce::Point<float> (300.0f, 2000.0f));

    const auto onScreen = editor->getScreenBounds();
    EXPECT_LE (onScreen.getBottom(), bottom);
    // The editor stops within 4 pixels of the usable bottom and does not cross it.
    EXPECT_GE (onScreen.getBottom(), bottom - 4) << "as large as fits";
    EXPECT_LT (onScreen.getHeight(), 1500);
    // The 222:750 shape is kept to within 0.002.
    EXPECT_NEAR ((double) onScreen.getWidth() / onScreen.getHeight(), 222.0 / 750.0, 0.002);
    EXPECT_TRUE (display->userArea.contains (editor->getResizer().getCorner().getScreenBounds()));

    // Once the drag is over, the host may still set any size up to zoom 2.
    editor->setSize (444, 1500);
    EXPECT_EQ (editor->getHeight(), 1500);
    editor->removeFromDesktop();
    WindowSizes::getFile().deleteFile();
}
