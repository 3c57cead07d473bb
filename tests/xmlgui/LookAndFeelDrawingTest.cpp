#include "LookAndFeelTestRig.h"
#include "common/GuiTestSupport.h"
#include "common/TestEnvironment.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
// The columns of the area in which some pixel is brighter than the threshold: where light
// text (not the dim icon or the background) was drawn.
juce::Range<int> brightColumns (const juce::Image& image, juce::Rectangle<int> area, float threshold = 0.6f)
{
    int first = -1, last = -1;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    for (int x = area.getX(); x < area.getRight(); ++x)
        for (int y = area.getY(); y < area.getBottom(); ++y)
            if (pixels.getPixelColour (x, y).getBrightness() > threshold)
            {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    return first < 0 ? juce::Range<int>() : juce::Range<int> (first, last + 1);
}

juce::TextLayout messageLayout (LookAndFeelVM& lookAndFeel, const juce::String& text)
{
    juce::AttributedString message;
    message.append (text, lookAndFeel.getAlertWindowMessageFont(), juce::Colour (0xffd3d3d3));
    juce::TextLayout layout;
    layout.createLayout (message, 280.0f);
    return layout;
}
} // namespace

// An alert with an icon shows the icon, the maker's logo in its top-right corner and the text
// indented beside the icon; one without an icon shows none of that.
TEST (LookAndFeelDrawing, AlertBoxesShowLogoAndIndentOnlyWithAnIcon)
{
    LookAndFeelVM lookAndFeel;
    const juce::Rectangle<int> alertBounds (0, 0, 420, 150);
    const juce::Rectangle<int> textArea (12, 70, 396, 40); // below the logo's 47 rows
    const juce::Rectangle<int> logoArea (420 - 172, 1, 171, 46);

    // Alert windows need a display to lay themselves out; the drawing takes its colours from
    // any component that uses the look and feel.
    juce::Component colours;
    colours.setLookAndFeel (&lookAndFeel);
    const auto drawAlert = [&] (juce::MessageBoxIconType icon, const juce::String& name)
    {
        auto layout = messageLayout (lookAndFeel, "Enter Preset Name");
        PaintedComponent painted (
            alertBounds.getWidth(), alertBounds.getHeight(),
            [&] (juce::Graphics& g)
            { lookAndFeel.drawAlertBoxFor (g, alertBounds, icon, false, textArea, layout, colours); });
        return writeSnapshot (painted, "lookandfeel-alertbox-" + name);
    };

    const auto plain = drawAlert (juce::MessageBoxIconType::NoIcon, "noicon");
    EXPECT_FALSE (hasDrawing (plain, logoArea));
    EXPECT_EQ (brightColumns (plain, textArea).getStart(), textArea.getX() + 1);

    for (const auto& [icon, name] : { std::pair (juce::MessageBoxIconType::InfoIcon, "info"),
                                      std::pair (juce::MessageBoxIconType::QuestionIcon, "question"),
                                      std::pair (juce::MessageBoxIconType::WarningIcon, "warning") })
    {
        SCOPED_TRACE (name);
        const auto withIcon = drawAlert (icon, name);
        EXPECT_TRUE (hasDrawing (withIcon, logoArea));
        EXPECT_TRUE (hasDrawing (withIcon, { 2, 2, 60, 60 })) << "no icon";
        EXPECT_EQ (brightColumns (withIcon, textArea).getStart(), textArea.getX() + 80 + 1);
    }
    colours.setLookAndFeel (nullptr);
}

// A text prompt's title starts at the top, under the logo's corner: in a narrow alert the logo
// gives way to the words, in a wide one it keeps its full size.
TEST (LookAndFeelDrawing, TheLogoNeverCoversTheFirstLinesOfText)
{
    LookAndFeelVM lookAndFeel;
    juce::Component colours;
    colours.setLookAndFeel (&lookAndFeel);
    const auto draw = [&] (int width, juce::Colour ink)
    {
        juce::AttributedString title;
        title.append ("What should I call this folder?", lookAndFeel.getAlertWindowTitleFont(), ink);
        juce::TextLayout layout;
        layout.createLayout (title, (float) width - 100.0f);
        const juce::Rectangle<int> bounds (0, 0, width, 150), textArea (12, 10, width - 24, 40);
        PaintedComponent painted (width, 150,
                                  [&] (juce::Graphics& g) {
                                      lookAndFeel.drawAlertBoxFor (g, bounds, juce::MessageBoxIconType::QuestionIcon,
                                                                   true, textArea, layout, colours);
                                  });
        return painted.createComponentSnapshot (painted.getLocalBounds());
    };

    // Where the logo's drawing begins, from the right edge, at full size.
    std::optional<int> fullSize;
    for (const int width : { 800, 480, 380, 330, 260 })
    {
        SCOPED_TRACE (width);
        const auto withText = draw (width, juce::Colour (0xffd3d3d3));
        const auto logoOnly = draw (width, juce::Colours::transparentBlack);
        const juce::Rectangle<int> band (1, 1, width - 2, 46); // inside the outline
        const auto logo = brightColumns (logoOnly, band);

        int textRight = -1;
        for (int x = band.getX(); x < band.getRight(); ++x)
            for (int y = band.getY(); y < band.getBottom(); ++y)
                if (withText.getPixelAt (x, y) != logoOnly.getPixelAt (x, y))
                    textRight = x;
        ASSERT_GT (textRight, 80) << "the title was drawn";
        if (! logo.isEmpty())
        {
            EXPECT_LT (textRight, logo.getStart());
        }
        if (! fullSize.has_value())
            fullSize = width - logo.getStart();
        else if (width >= 480)
            EXPECT_EQ (width - logo.getStart(), *fullSize) << "full size where there is room";
        else
            EXPECT_TRUE (logo.isEmpty() || width - logo.getStart() < *fullSize)
                << "smaller, or none, where the title runs under it";
    }
    colours.setLookAndFeel (nullptr);
}

TEST (LookAndFeelDrawing, FileRowsShowPresetsWithoutTheirExtension)
{
    const struct
    {
        const char* fileName;
        const char* shown;
    } rows[] = {
        { "kick.preset", "kick" },
        { "kick.wav", "kick.wav" },
        { "kick.PRESET", "kick.PRESET" },
        { "kick.preset.bak", "kick.preset.bak" },
        { "a.b.preset", "a.b" },
        { "Add-On Packs.preset", "Add-On Packs" },
        { ".preset", "" },
    };
    for (const auto& row : rows)
        EXPECT_EQ (LookAndFeelVM::fileRowDisplayName (row.fileName), row.shown) << row.fileName;
}

// The rows of a real file list, and the rule applied where the row is drawn.
TEST (LookAndFeelDrawing, FileListsDrawTheShownNames)
{
    LookAndFeelVM lookAndFeel;
    const ScopedTestFolder folder ("rows");
    for (const auto* name : { "kick.preset", "kick.wav", "kick.PRESET", "kick.preset.bak" })
        folder.get().getChildFile (name).replaceWithText ("x");
    folder.get().getChildFile ("Add-On Packs.preset").createDirectory();

    juce::TimeSliceThread thread ("file list");
    thread.startThread();
    juce::DirectoryContentsList contents (nullptr, thread);
    contents.setDirectory (folder.get(), true, true);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! contents.isStillLoading(); }));

    juce::FileListComponent list (contents);
    list.setLookAndFeel (&lookAndFeel);
    list.setColour (juce::ListBox::backgroundColourId, juce::Colours::black);
    list.setSize (220, 110);
    list.updateContent(); // the folder was read before the list existed
    list.selectRow (1);
    runMessageLoopFor (50);
    const auto snapshot = writeSnapshot (list, "lookandfeel-filelist", 2.0f);
    EXPECT_TRUE (hasDrawing (snapshot, { 44, 0, 200, 40 }));

    const auto drawRow = [&] (const juce::String& fileName)
    {
        return paintToImage (220, 20, juce::Colours::black,
                             [&] (juce::Graphics& g)
                             {
                                 lookAndFeel.drawFileBrowserRow (g, 220, 20, juce::File(), fileName, nullptr, "1 KB",
                                                                 "today", false, false, 0, list);
                             });
    };
    EXPECT_TRUE (samePixels (drawRow ("kick.preset"), drawRow ("kick")));
    EXPECT_FALSE (samePixels (drawRow ("kick.PRESET"), drawRow ("kick")));

    list.setLookAndFeel (nullptr);
    thread.stopThread (1000);
}

TEST (LookAndFeelDrawing, ComboBoxesShowTheirArrowOnlyWhenEnabled)
{
    LookAndFeelVM lookAndFeel;
    // On a panel, as the sample browser shows its list.
    PaintedComponent panel (190, 26, [] (juce::Graphics& g) { g.fillAll (juce::Colour (0xff232326)); });
    juce::ComboBox box;
    box.setLookAndFeel (&lookAndFeel);
    box.addItemList ({ "Kicks 01.wav", "Kicks 02.wav", "Kicks 03.wav" }, 1);
    box.setSelectedId (2, juce::dontSendNotification);
    box.setBounds (5, 5, 180, 16);
    panel.addAndMakeVisible (box);

    // The arrow button takes the box's right end: from the label's right edge (w - h + 4).
    const auto arrowArea = juce::Rectangle<int> (180 - 16 + 4, 0, 12, 16) + box.getPosition();
    const auto arrowPoint = juce::Point<int> (180 - 16 + 4 + 5, 7) + box.getPosition();

    const auto enabled = writeSnapshot (panel, "lookandfeel-combobox", 2.0f);
    EXPECT_TRUE (hasDrawing (enabled, arrowArea * 2));
    EXPECT_EQ (enabled.getPixelAt (arrowPoint.x * 2, arrowPoint.y * 2), juce::Colour (0xff808080));

    box.setEnabled (false);
    const auto disabled = writeSnapshot (panel, "lookandfeel-combobox-disabled", 2.0f);
    EXPECT_FALSE (hasDrawing (disabled, (arrowArea * 2).reduced (2)));
    box.setLookAndFeel (nullptr);
}

// Tooltips keep clear of the mouse pointer and turn towards the middle of the screen area.
TEST (LookAndFeelDrawing, TooltipsSitBesideThePointerInsideTheArea)
{
    LookAndFeelVM lookAndFeel;
    const juce::Rectangle<int> screen (0, 0, 1000, 800);
    const juce::String tip ("Set the volume of the sample");
    const auto size = lookAndFeel.getTooltipBounds (tip, { 100, 100 }, screen).getSmallestIntegerContainer();
    const auto w = size.getWidth(), h = size.getHeight();

    const struct
    {
        juce::Point<int> mouse;
        juce::Point<int> topLeft;
    } cases[] = {
        { { 100, 100 }, { 124, 106 } },          // upper left: right of and below the pointer
        { { 900, 100 }, { 900 - w - 12, 106 } }, // right half: to the left
        { { 100, 700 }, { 124, 700 - h - 6 } },  // lower half: above
        { { 990, 790 }, { 990 - w - 12, 790 - h - 6 } },
        { { 0, 795 }, { 24, 795 - h - 6 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (lookAndFeel.getTooltipBounds (tip, c.mouse, screen).getPosition(), c.topLeft) << c.mouse.toString();

    // Long texts wrap at 300 pixels; the box adds 14 x 6 to the text.
    const juce::String longTip ("DIST is warm distortion; DIRTY a digital waveform; WT-C provides a warm but almost "
                                "sawtooth sound that sounds good on shorter kicks.");
    const auto layout = lookAndFeel.layoutTooltipText (longTip, juce::Colours::white);
    const auto longBounds = lookAndFeel.getTooltipBounds (longTip, { 100, 100 }, screen);
    EXPECT_LE (layout.getWidth(), 300.0f);
    EXPECT_GT (layout.getNumLines(), 2);
    EXPECT_EQ (longBounds.getWidth(), (int) (layout.getWidth() + 14.0f));
    EXPECT_EQ (longBounds.getHeight(), (int) (layout.getHeight() + 6.0f));

    // Kept inside a small area.
    const juce::Rectangle<int> small (0, 0, 200, 120);
    EXPECT_TRUE (small.contains (lookAndFeel.getTooltipBounds (longTip, { 150, 100 }, small)));

    PaintedComponent painted (longBounds.getWidth(), longBounds.getHeight(),
                              [&] (juce::Graphics& g)
                              {
                                  g.fillAll (juce::Colour (0xff3a3a3a));
                                  lookAndFeel.drawTooltip (g, longTip, longBounds.getWidth(), longBounds.getHeight());
                              });
    EXPECT_TRUE (hasDrawing (writeSnapshot (painted, "lookandfeel-tooltip", 2.0f), { 4, 4, 60, 20 }));
}

TEST (LookAndFeelDrawing, TreeBoxesShowPlusWhenClosedAndMinusWhenOpen)
{
    LookAndFeelVM lookAndFeel;
    const auto drawBox = [&] (bool open)
    {
        return paintToImage (
            16, 16, juce::Colours::darkgrey,
            [&] (juce::Graphics& g) {
                lookAndFeel.drawTreeviewPlusMinusBox (g, { 0.0f, 0.0f, 16.0f, 16.0f }, {}, open, false);
            });
    };
    // Box side round(16 * 0.7) | 1 = 11, centred: (2, 2) to (13, 13), centre row and column 7.
    const auto closed = drawBox (false), open = drawBox (true);
    EXPECT_EQ (closed.getPixelAt (7, 7), juce::Colour (0xffd3d3d3));
    EXPECT_EQ (open.getPixelAt (7, 7), juce::Colour (0xffd3d3d3));
    EXPECT_EQ (closed.getPixelAt (7, 5), juce::Colour (0xffd3d3d3)) << "vertical bar";
    EXPECT_EQ (open.getPixelAt (7, 5), juce::Colours::black);
    EXPECT_EQ (open.getPixelAt (2, 7), juce::Colour (0xffd3d3d3)) << "outline";
}

// A popup menu as it opens: the lined black background and Open Sans items, one highlighted.
TEST (LookAndFeelDrawing, PopupMenusDrawALinedBackgroundAndTheirItems)
{
    LookAndFeelVM lookAndFeel;
    const juce::StringArray items{ "Save...", "Browse/Manage...", "", "Deep Techno", "Hard Trance", "Punchy House" };

    int width = 0, height = 0;
    std::vector<int> heights;
    for (const auto& item : items)
    {
        int w = 0, h = 0;
        lookAndFeel.getIdealPopupMenuItemSize (item, item.isEmpty(), -1, w, h);
        EXPECT_GE (h, 16);
        width = juce::jmax (width, w);
        heights.push_back (h);
        height += h;
    }

    PaintedComponent menu (width + 8, height + 8,
                           [&] (juce::Graphics& g)
                           {
                               lookAndFeel.drawPopupMenuBackground (g, width + 8, height + 8);
                               int y = 4;
                               for (int i = 0; i < items.size(); ++i)
                               {
                                   lookAndFeel.drawPopupMenuItem (g, { 4, y, width, heights[(size_t) i] },
                                                                  items[i].isEmpty(), true, i == 4, i == 3, false,
                                                                  items[i], {}, nullptr, nullptr);
                                   y += heights[(size_t) i];
                               }
                           });
    const auto snapshot = writeSnapshot (menu, "lookandfeel-popupmenu", 2.0f);
    // The dim outline and the highlighted row.
    EXPECT_EQ (snapshot.getPixelAt (0, 20).getARGB(),
               juce::Colours::black.interpolatedWith (juce::Colour (0xffd3d3d3), 0x33 / 255.0f).getARGB());
    EXPECT_TRUE (hasDrawing (snapshot, { 8, 2 * (4 + heights[0] + heights[1] + heights[2] + heights[3]) + 2, 20, 4 }));
}
