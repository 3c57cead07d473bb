// The framework's own widgets as the plug-in shows them, drawn by its look and feel: every
// text must read at a WCAG 2 contrast of at least 4.5:1 against what it is drawn on, in its
// normal, selected and highlighted states. Each picture is kept in the snapshots folder.

#include "LookAndFeelTestRig.h"
#include "TextContrast.h"
#include "common/GuiTestSupport.h"
#include "common/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
constexpr float scale = 2.0f; // glyphs large enough to have solid insides
constexpr double readable = 4.5;
constexpr int fewestInkPixels = 12;

const juce::Colour alertGround (0xff2e2e2e);
const juce::Colour samplePanelGround (0xff232326);

// `area` is in the component's own coordinates; the picture is at `scale`.
void expectReadable (const juce::Image& picture, juce::Rectangle<int> area, const juce::String& what)
{
    const auto contrast = TextContrast::measure (picture, area * scale);
    EXPECT_GE (contrast.inkPixels, fewestInkPixels)
        << what << ": no text stands out from " << contrast.ground.toDisplayString (false);
    EXPECT_GE (contrast.ratio, readable) << what << ": " << contrast.ink.toDisplayString (false) << " on "
                                         << contrast.ground.toDisplayString (false) << " reads at " << contrast.ratio
                                         << ":1";
}

// The picture the contrast is measured on, kept in the snapshots folder to be looked at.
juce::Image pictureOf (juce::Component& component, juce::Colour ground, const juce::String& name)
{
    auto picture = snapshotOver (component, ground, scale);
    const auto file = getSnapshotFolder().getChildFile (name + ".png");
    file.deleteFile();
    if (juce::FileOutputStream stream (file); stream.openedOk())
        juce::PNGImageFormat().writeImageToStream (picture, stream);
    return picture;
}

template <typename Type>
Type* findChild (juce::Component& parent, const std::function<bool (Type&)>& matches = nullptr)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<Type*> (child); found != nullptr && (matches == nullptr || matches (*found)))
            return found;
        if (auto* deeper = findChild<Type> (*child, matches))
            return deeper;
    }
    return nullptr;
}

// Runs the message loop until everything posted before this call has been delivered.
void deliverPendingMessages()
{
    const auto delivered = std::make_shared<bool> (false);
    juce::MessageManager::callAsync ([delivered] { *delivered = true; });
    ASSERT_TRUE (runMessageLoopUntil ([&] { return *delivered; }));
}

// Where `inner`'s area lies in `outer`'s coordinates.
juce::Rectangle<int> areaIn (juce::Component& outer, juce::Component& inner, juce::Rectangle<int> area)
{
    return outer.getLocalArea (&inner, area);
}

juce::Rectangle<int> boundsIn (juce::Component& outer, juce::Component& inner)
{
    return areaIn (outer, inner, inner.getLocalBounds());
}

// A folder of the kind a user picks samples from.
void writeSampleFolder (const juce::File& folder)
{
    folder.getChildFile ("Snares").createDirectory();
    for (const auto* name : { "Kick 01.wav", "Kick 02.wav", "Kick 03.wav" })
        folder.getChildFile (name).replaceWithText ("not really audio");
}

class ReadableWidgets : public testing::Test
{
protected:
    LookAndFeelVM lookAndFeel;
    // The editor makes its look and feel the framework's default: the framework's windows
    // (file choosers, alerts) take theirs from there.
    const ScopedDefaultLookAndFeel asDefault{ lookAndFeel };
};
} // namespace

// Where the desktop offers no file chooser of its own, the framework's opens: its title, path
// box, list rows (with the sizes and dates of a wide list), file name box and buttons.
TEST_F (ReadableWidgets, TheFrameworksFileChooser)
{
    const ScopedTestFolder folder ("chooser");
    writeSampleFolder (folder.get());
    juce::WildcardFileFilter filter ("*.wav", "*", "Samples");
    juce::FileBrowserComponent browser (juce::FileBrowserComponent::openMode
                                            | juce::FileBrowserComponent::canSelectFiles,
                                        folder.get(), &filter, nullptr);
    // As the framework's chooser builds it, on the alert background.
    juce::FileChooserDialogBox box ("Select a file", {}, browser, false,
                                    browser.findColour (juce::AlertWindow::backgroundColourId), nullptr);
    box.setSize (600, 420);

    auto* list = findChild<juce::FileListComponent> (box);
    ASSERT_NE (list, nullptr);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return list->getModel()->getNumRows() == 4; }));
    // The list rereads its folder when it likes (its first notice of the folder also clears any
    // selection), and on a loaded machine its notices come late. So the row is selected while
    // all four rows are there, and no message is delivered after that before the pictures.
    bool selected = false;
    for (int attempt = 0; attempt < 50 && ! selected; ++attempt)
    {
        runMessageLoopUntil ([&] { return list->getModel()->getNumRows() == 4; });
        list->updateContent();
        list->selectRow (1);
        selected = list->getModel()->getNumRows() == 4 && list->getNumSelectedFiles() == 1;
        if (! selected)
            runMessageLoopFor (100);
    }
    ASSERT_TRUE (selected);

    auto& pathBox = *findChild<juce::ComboBox> (browser);
    auto& nameBox = *findChild<juce::TextEditor> (browser);
    const auto picture = pictureOf (box, juce::Colours::magenta, "readable-file-chooser");

    const auto content = boundsIn (box, *box.getContentComponent());
    const auto browserTop = boundsIn (box, browser).getY();
    expectReadable (
        picture, { content.getX() + 10, content.getY() + 2, content.getWidth() - 20, browserTop - content.getY() - 4 },
        "the title");
    expectReadable (picture, boundsIn (box, pathBox).reduced (3).withTrimmedRight (pathBox.getHeight()),
                    "the path box");
    expectReadable (picture, boundsIn (box, nameBox).reduced (3), "the file name box");

    // Rows: the three samples, then the folder; the second row selected. The name from x 22,
    // and for a file, in a row this wide, the size and date in the last 30 %.
    for (const int row : { 0, 1, 2, 3 })
    {
        const auto bounds = areaIn (box, *list, list->getRowPosition (row, true));
        const auto details = juce::roundToInt (0.7f * (float) bounds.getWidth());
        const auto state = juce::String (row == 1 ? "selected " : "") + "row " + juce::String (row);
        expectReadable (picture, bounds.withTrimmedLeft (22).withWidth (details - 22), state + " name");
        if (row < 3)
            expectReadable (picture, bounds.withTrimmedLeft (details), state + " size and date");
    }

    for (auto* button : { findChild<juce::TextButton> (box, [] (auto& b) { return b.getButtonText() != "Cancel"; }),
                          findChild<juce::TextButton> (box, [] (auto& b) { return b.getButtonText() == "Cancel"; }) })
    {
        ASSERT_NE (button, nullptr);
        expectReadable (picture, boundsIn (box, *button).reduced (3), button->getButtonText());
        button->setState (juce::Button::buttonOver);
        expectReadable (pictureOf (box, juce::Colours::magenta, "readable-file-chooser-" + button->getButtonText()),
                        boundsIn (box, *button).reduced (3), button->getButtonText() + " under the mouse");
        button->setState (juce::Button::buttonNormal);
    }
}

// A framework tree of files (the preset trees are drawn the same way): plain and selected.
TEST_F (ReadableWidgets, TreesOfFiles)
{
    const ScopedTestFolder folder ("tree");
    writeSampleFolder (folder.get());
    juce::TimeSliceThread thread ("tree list");
    thread.startThread();
    juce::DirectoryContentsList contents (nullptr, thread);
    contents.setDirectory (folder.get(), true, true);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! contents.isStillLoading(); }));

    juce::FileTreeComponent tree (contents);
    tree.setSize (220, 100);
    tree.refresh();
    runMessageLoopFor (50);
    ASSERT_EQ (tree.getRootItem()->getNumSubItems(), 4);
    tree.getRootItem()->getSubItem (1)->setSelected (true, true);
    runMessageLoopFor (50);

    // On white: whatever lies behind the tree does not decide whether it can be read.
    const auto picture = pictureOf (tree, juce::Colours::white, "readable-file-tree");
    for (const int row : { 0, 1, 2 })
    {
        const auto bounds = tree.getRootItem()->getSubItem (row)->getItemPosition (true);
        expectReadable (picture, bounds.withTrimmedLeft (22),
                        (row == 1 ? "selected row " : "row ") + juce::String (row));
    }
    thread.stopThread (1000);
}

// Combo boxes where the plug-in shows them: the sample list on its panel, and in alert boxes.
TEST_F (ReadableWidgets, ComboBoxesOnTheirPanels)
{
    for (const auto& [ground, name] :
         { std::pair (samplePanelGround, "sample-panel"), std::pair (alertGround, "alert") })
    {
        PaintedComponent panel (190, 26, [ground = ground] (juce::Graphics& g) { g.fillAll (ground); });
        juce::ComboBox box;
        box.addItemList ({ "Kick 01.wav", "Kick 02.wav" }, 1);
        box.setSelectedId (2, juce::dontSendNotification);
        box.setBounds (5, 5, 180, 16);
        panel.addAndMakeVisible (box);
        const auto picture = pictureOf (panel, ground, juce::String ("readable-combobox-on-") + name);
        expectReadable (picture, box.getBounds().reduced (2).withTrimmedRight (box.getHeight()),
                        juce::String ("a combo box on the ") + name);
    }
}

// Popup menus (the preset and bank menus, a combo box's list): plain, ticked (the choice
// made), highlighted (under the mouse) and section headers.
TEST_F (ReadableWidgets, PopupMenuItems)
{
    constexpr int width = 200, itemHeight = 22;
    const struct
    {
        const char* text;
        bool highlighted, ticked, header;
    } items[]{ { "Save...", false, false, false },
               { "Deep House", false, true, false },
               { "Hard Trance", true, false, false },
               { "Factory", false, false, true } };

    PaintedComponent menu (width, itemHeight * (int) std::size (items),
                           [&] (juce::Graphics& g)
                           {
                               lookAndFeel.drawPopupMenuBackground (g, width, itemHeight * (int) std::size (items));
                               int y = 0;
                               for (const auto& item : items)
                               {
                                   const juce::Rectangle<int> area (0, y, width, itemHeight);
                                   if (item.header)
                                       lookAndFeel.drawPopupMenuSectionHeader (g, area, item.text);
                                   else
                                       lookAndFeel.drawPopupMenuItem (g, area, false, true, item.highlighted,
                                                                      item.ticked, false, item.text, {}, nullptr,
                                                                      nullptr);
                                   y += itemHeight;
                               }
                           });
    const auto picture = pictureOf (menu, juce::Colours::magenta, "readable-popup-menu");
    int y = 0;
    for (const auto& item : items)
    {
        // The text starts after the tick's column; the lined background is the menu's ground.
        expectReadable (picture, { itemHeight, y + 2, width - 2 * itemHeight, itemHeight - 4 }, item.text);
        y += itemHeight;
    }
}

// Tooltips are windows of their own: see-through where the desktop blends windows, so they
// must read over dark and light desktops alike.
TEST_F (ReadableWidgets, Tooltips)
{
    const juce::String tip ("Set the high-pass filter frequency for the sample");
    const auto bounds = lookAndFeel.getTooltipBounds (tip, { 100, 100 }, { 0, 0, 1000, 800 });
    PaintedComponent tooltip (bounds.getWidth(), bounds.getHeight(),
                              [&] (juce::Graphics& g)
                              { lookAndFeel.drawTooltip (g, tip, bounds.getWidth(), bounds.getHeight()); });
    for (const auto desktop : { juce::Colours::white, juce::Colours::black })
    {
        const auto picture = pictureOf (tooltip, desktop, "readable-tooltip-over-" + desktop.toDisplayString (false));
        expectReadable (picture, tooltip.getLocalBounds().reduced (2),
                        "a tooltip over " + desktop.toDisplayString (false));
    }
}

// An alert box as the plug-in asks its questions: the title and message, a text field with
// and without a selection, a list to choose from, a progress bar and the buttons, plain and
// under the mouse.
TEST_F (ReadableWidgets, AlertBoxesAndWhatTheyHold)
{
    juce::AlertWindow alert ("Save Preset", "Enter Preset Name", juce::MessageBoxIconType::NoIcon);
    alert.addTextEditor ("filename", "Deep Kick");
    alert.addComboBox ("folder", { "Techno", "House" });
    double progress = 0.5;
    alert.addProgressBarComponent (progress);
    alert.addButton ("Cancel", 1, juce::KeyPress (juce::KeyPress::escapeKey));
    alert.addButton ("Save", 2, juce::KeyPress (juce::KeyPress::returnKey));
    alert.setSize (360, alert.getHeight());
    alert.setVisible (true);
    alert.addToDesktop();
    runMessageLoopFor (50);

    auto& field = *alert.getTextEditor ("filename");
    auto& list = *alert.getComboBoxComponent ("folder");
    auto& bar = *findChild<juce::ProgressBar> (alert);
    const auto picture = pictureOf (alert, juce::Colours::magenta, "readable-alert");

    const auto firstChild = boundsIn (alert, field).getY();
    expectReadable (picture, { 10, 2, alert.getWidth() - 20, firstChild - 4 }, "the title and message");
    expectReadable (picture, boundsIn (alert, field).reduced (3), "the text field");
    expectReadable (picture, boundsIn (alert, list).reduced (3).withTrimmedRight (list.getHeight()), "the list");

    const auto barArea = boundsIn (alert, bar).reduced (2);
    expectReadable (picture, barArea.withWidth (barArea.getWidth() / 2), "the progress text over the bar");
    expectReadable (picture, barArea.withTrimmedLeft (barArea.getWidth() / 2), "the progress text beside the bar");

    for (const auto* text : { "Cancel", "Save" })
    {
        auto& button =
            *findChild<juce::TextButton> (alert, [text] (juce::TextButton& b) { return b.getButtonText() == text; });
        expectReadable (picture, boundsIn (alert, button).reduced (3), button.getButtonText());
        button.setState (juce::Button::buttonOver);
        expectReadable (pictureOf (alert, juce::Colours::magenta, "readable-alert-" + button.getButtonText()),
                        boundsIn (alert, button).reduced (3), button.getButtonText() + " under the mouse");
        button.setState (juce::Button::buttonNormal);
    }

    // The name selected, as a prompt opens with it, in the focused field.
    field.grabKeyboardFocus();
    field.selectAll();
    runMessageLoopFor (50);
    const auto selected = pictureOf (alert, juce::Colours::magenta, "readable-alert-selection");
    const auto selection = field.getTextBounds ({ 0, field.getTotalNumChars() }).getBounds();
    expectReadable (selected, areaIn (alert, field, selection), "the selected text");
    alert.removeFromDesktop();
}
