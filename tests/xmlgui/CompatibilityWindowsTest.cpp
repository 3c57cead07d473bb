/*
 * Tests for two parts of the editor: the prompt that asks about compatibility mode when an old
 * project is restored, and the popup selector that switches the mode by hand. Each test builds a
 * small layout through DialogTestRig, with an error dialog, the selector and the prompt. The
 * fixture keeps raw pointers to the prompt and selector wrappers, which the rig owns for the life
 * of the test. Most tests restore a project saved without a mode, then drive the prompt by calling
 * timerCallback directly or by running the message loop, and check the mode, the decay ranges and
 * the selector's display.
 */
#include "common/GuiTestSupport.h"
#include "presets/XmlCompatModeWindow.h"
#include "presets/XmlCompatibilityModeSelector.h"
#include "xmlgui/DialogTestRig.h"
#include "xmlgui/XmlDialogBox.h"

namespace
{
// The prompt needs no place of its own in the layout, while the selector gets a fixed one. The
// slash in the tooltip is shown as a line break, as SelectorOffersTheModesUnderItsTitle checks.
const char* const layout = R"(
<root>
  <object name="errordialog" gui="dialogbox"/>
  <object name="compatibilitymodeselector" gui="compatibilitymodeselector">
    <location x="100" y="400"/>
    <size width="90" height="14"/>
    <tooltip>Selects the compatibility mode./Leave it at the latest version.</tooltip>
  </object>
  <object name="CompatModeDialog" gui="compatmodewindow"/>
</root>)";

// Pixels drawn in a strong red: how a legacy mode catches the eye.
int redPixels (const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = image.getPixelAt (x, y);
            // A pixel counts only when red is above 180 and green and blue are both below 80. The
            // legacy item's 0xffff0000 passes, and the latest item's mid grey (128 on each
            // channel) does not.
            count += c.getRed() > 180 && c.getGreen() < 80 && c.getBlue() < 80 ? 1 : 0;
        }
    return count;
}

// The two decay values that differ between modes, read together so that each case compares one
// pair.
struct Ranges
{
    float decayMaximum;
    float decaySkew;
};

class CompatibilityWindowsTest : public testing::Test
{
protected:
    CompatibilityWindowsTest()
    {
        rig.build (layout);
        // The key is given in lower case although the layout says CompatModeDialog. The selector
        // key and the keys in DesignerTest are written the same way.
        prompt = &rig.wrapperOf<XmlCompatModeWindow> ("compatmodedialog");
        selector = &rig.wrapperOf<XmlCompatibilityModeSelector> ("compatibilitymodeselector");
    }

    // A project saved before the mode existed: its info names no mode.
    void restoreOldProject()
    {
        // The info element carries version 1.1 but no mode. Restoring it selects mode 1, with a
        // decay maximum of 600, and leaves the question pending.
        const auto state = juce::parseXML (R"(<VELLMARK><float body_decay="300"/><info version="1.1"/></VELLMARK>)");
        rig.parameters().setStateInformationFromXml (state.get(), false, true);
    }

    [[nodiscard]] Ranges decayRanges()
    {
        return { rig.parameters().getMaximum (Param::bodyDecay), rig.parameters().getSkew (Param::bodyDecay) };
    }

    [[nodiscard]] GenericPopup& popup() { return *selector->getPopup(); }

    void answer (int button)
    {
        prompt->getDialog().getButton (button).triggerClick();
        // The click is delivered asynchronously, so the helper runs the message loop for up to
        // 2000 ms until the prompt stops showing.
        ASSERT_TRUE (runMessageLoopUntil ([this] { return ! prompt->isShowing(); }, 2000));
    }

    // The editor's content with a dark strip behind the selector, as the options page has.
    juce::Image snapshotSelector (const juce::String& name)
    {
        juce::Component strip;
        strip.setBounds (0, 390, 222, 34);
        // The strip runs from y 390 to 424 across the full width of 222, so it takes in the
        // selector at x 100 and its title at x 10. At scale 3 the image is 666 by 102 pixels. Any
        // older file of the same name is deleted before the new one is written.
        auto image = rig.content.createComponentSnapshot (strip.getBounds(), true, 3.0f);
        auto file = getSnapshotFolder().getChildFile (name + ".png");
        file.deleteFile();
        if (juce::FileOutputStream stream (file); stream.openedOk())
            juce::PNGImageFormat().writeImageToStream (image, stream);
        return image;
    }

    DialogTestRig rig;
    XmlCompatModeWindow* prompt = nullptr;
    XmlCompatibilityModeSelector* selector = nullptr;
};
} // namespace

TEST_F (CompatibilityWindowsTest, OldProjectIsAskedAboutWithinOneTick)
{
    EXPECT_FALSE (prompt->getDialog().isVisible());
    restoreOldProject();
    EXPECT_EQ (rig.parameters().getCompatibilityMode(), 1);
    EXPECT_EQ (decayRanges().decayMaximum, 600.0f);

    const auto restoredAt = juce::Time::getMillisecondCounter();
    // The prompt is raised by its own timer, so the loop waits up to 3000 ms. The next check then
    // requires that it appeared within one check interval plus 100 ms of the restore.
    ASSERT_TRUE (runMessageLoopUntil ([this] { return prompt->getDialog().isVisible(); }, 3000));
    EXPECT_LE (juce::Time::getMillisecondCounter() - restoredAt,
               (juce::uint32) XmlCompatModeWindow::checkIntervalMs + 100);

    auto& dialog = prompt->getDialog();
    EXPECT_TRUE (prompt->isShowing());
    EXPECT_EQ (dialog.getMessageText(),
               "Loading session created with Thudmor Version 1.1\n\nSome automation settings have changed. Press NO to "
               "run in compatibility mode.  This will limit the range of automation to ensure a consistent "
               "sound.\n\nOtherwise, if you are not automating Thudmor, press YES to move to the latest "
               "settings.\n\nTo change this setting later push the INFO button. See manual for more details.");
    ASSERT_EQ (dialog.getNumButtons(), 2);
    EXPECT_EQ (dialog.getButton (0).getButtonText(), "Yes");
    EXPECT_EQ (dialog.getButton (1).getButtonText(), "No");
    // The question is laid over the editor content itself rather than opened in a window of its
    // own.
    EXPECT_EQ (dialog.getParentComponent(), &rig.content);

    writeSnapshot (rig.content, "compatibility-question");
}

TEST_F (CompatibilityWindowsTest, AnswerDecidesTheModeAndTheQuestionIsNotAskedAgain)
{
    struct Case
    {
        int button;
        int mode;
        float decayMaximum;
        float decaySkew;
        const char* selectorText;
    };
    // No keeps mode 1 with the narrower legacy decay range. Yes moves to mode 2, with a maximum of
    // 3000 and a skew of 0.35. Each case restores the old project afresh.
    for (const auto& c : { Case{ XmlCompatModeWindow::noAnswer, 1, 600.0f, 0.4f, "V1.1 Legacy" },
                           Case{ XmlCompatModeWindow::yesAnswer, 2, 3000.0f, 0.35f, "V1.2" } })
    {
        SCOPED_TRACE (c.mode);
        restoreOldProject();
        // Calling the timer tick directly makes the prompt appear at once, without waiting a full
        // interval.
        prompt->timerCallback();
        ASSERT_TRUE (prompt->getDialog().isVisible());

        answer (c.button);
        EXPECT_FALSE (prompt->getDialog().isVisible());
        EXPECT_EQ (rig.parameters().getCompatibilityMode(), c.mode);
        EXPECT_EQ ((int) rig.parameters().getCompatibilityModeValue().getValue(), c.mode);
        EXPECT_EQ (decayRanges().decayMaximum, c.decayMaximum);
        EXPECT_EQ (decayRanges().decaySkew, c.decaySkew);
        // The flag reads true after either answer, so it records that the question is settled,
        // whichever mode was chosen.
        EXPECT_TRUE (rig.parameters().isLatestCompatibilityMode.load());
        // The selector learns of the new mode asynchronously, so the loop is run until it shows
        // it.
        EXPECT_TRUE (runMessageLoopUntil ([&] { return popup().getSelected() == c.mode; }, 1000));
        EXPECT_EQ (popup().getItemText (popup().getSelected()), c.selectorText);

        // Once answered, a further tick leaves the prompt hidden.
        prompt->timerCallback();
        EXPECT_FALSE (prompt->getDialog().isVisible());
    }
}

TEST_F (CompatibilityWindowsTest, TicksWhileTheQuestionShowsDoNotRaiseItAgain)
{
    restoreOldProject();
    prompt->timerCallback();
    ASSERT_TRUE (prompt->getDialog().isVisible());

    // An error raised meanwhile comes to the front and must stay there.
    rig.store.sendNotice ("The sample could not be loaded.");
    // The notice shows the error dialog, which becomes the content's last child, the one in front.
    auto* errors = rig.wrapperOf<XmlDialogBox> ("errordialog").getDialog();
    ASSERT_EQ (rig.content.getChildren().getLast(), errors);

    // Each tick runs while the question is still unanswered. None of them may bring the prompt
    // back in front of the error.
    for (int tick = 0; tick < 3; ++tick)
        prompt->timerCallback();
    EXPECT_EQ (rig.content.getChildren().getLast(), errors);
    EXPECT_TRUE (prompt->isShowing());

    // One answer settles it.
    answer (XmlCompatModeWindow::noAnswer);
    prompt->timerCallback();
    EXPECT_FALSE (prompt->getDialog().isVisible());
}

TEST_F (CompatibilityWindowsTest, SelectorOffersTheModesUnderItsTitle)
{
    auto& shown = popup();
    EXPECT_EQ (selector->getComponent(), &shown);
    EXPECT_EQ (shown.getParentComponent(), &rig.content);
    // The bounds are exactly those of the layout's location and size elements.
    EXPECT_EQ (shown.getBounds(), juce::Rectangle<int> (100, 400, 90, 14));
    EXPECT_EQ (shown.getTooltip(), "Selects the compatibility mode.\nLeave it at the latest version.");

    ASSERT_EQ (shown.getNumItems(), 3);
    EXPECT_EQ (shown.getItemText (0), "");
    EXPECT_EQ (shown.getItemText (1), "V1.1 Legacy");
    EXPECT_EQ (shown.getItemText (2), "V1.2");
    EXPECT_EQ (shown.getItemColour (1), juce::Colour (0xffff0000));
    EXPECT_EQ (shown.getItemColour (2), juce::Colour (0xff808080));
    EXPECT_EQ (shown.getSelected(), 2);

    auto& title = shown.getTitle();
    EXPECT_EQ (title.getText(), "Compatibility Mode");
    EXPECT_EQ (title.getParentComponent(), &rig.content);
    // The title sits to the left of the popup, offset by its own width of 90: popup x 100 gives
    // title x 10.
    EXPECT_EQ (title.getBounds(), juce::Rectangle<int> (10, 400, 90, 14));
    EXPECT_TRUE (title.isVisible());

    // The menu never offers the empty item 0, and ticks the mode in use.
    shown.rebuildMenu();
    std::vector<std::pair<juce::String, bool>> offered;
    for (juce::PopupMenu::MenuItemIterator it (shown.getMenu()); it.next();)
        offered.emplace_back (it.getItem().text, it.getItem().isTicked);
    EXPECT_EQ (offered, (std::vector<std::pair<juce::String, bool>>{ { "V1.1 Legacy", false }, { "V1.2", true } }));

    // The title goes with the popup.
    shown.setTopLeftPosition (120, 300);
    // Moving the popup to (120, 300) carries the title to x 120 - 90 = 30, at the same y.
    EXPECT_EQ (title.getBounds(), juce::Rectangle<int> (30, 300, 90, 14));
}

TEST_F (CompatibilityWindowsTest, PickingAModeAppliesItsRangesWithoutAQuestion)
{
    // In the latest mode the selector draws in grey, so no pixel passes the red test.
    EXPECT_EQ (redPixels (snapshotSelector ("compatibility-selector-latest")), 0);

    // Choosing item 1 by hand applies the legacy ranges at once and marks the question as settled.
    popup().menuItemChosen (1);
    EXPECT_EQ (rig.parameters().getCompatibilityMode(), 1);
    EXPECT_EQ (decayRanges().decayMaximum, 600.0f);
    EXPECT_EQ (decayRanges().decaySkew, 0.4f);
    EXPECT_EQ (popup().getSelected(), 1);
    EXPECT_TRUE (rig.parameters().isLatestCompatibilityMode.load());
    // In legacy mode the selector draws in red, more than 100 pixels of it at scale 3.
    EXPECT_GT (redPixels (snapshotSelector ("compatibility-selector-legacy")), 100);

    // A full check interval with 200 ms to spare passes without the prompt appearing, because
    // choosing a mode settled the question.
    runMessageLoopFor (XmlCompatModeWindow::checkIntervalMs + 200);
    EXPECT_FALSE (prompt->getDialog().isVisible());

    // Back to the latest: its own ranges, not the document's.
    popup().menuItemChosen (2);
    EXPECT_EQ (rig.parameters().getCompatibilityMode(), 2);
    EXPECT_EQ (decayRanges().decayMaximum, 3000.0f);
    EXPECT_EQ (decayRanges().decaySkew, 0.35f);

    // A dismissed menu changes nothing.
    popup().menuItemChosen (0);
    EXPECT_EQ (rig.parameters().getCompatibilityMode(), 2);
    EXPECT_EQ (popup().getSelected(), 2);
}

TEST_F (CompatibilityWindowsTest, SelectorFollowsAModeSetElsewhere)
{
    restoreOldProject();
    EXPECT_TRUE (runMessageLoopUntil ([this] { return popup().getSelected() == 1; }, 1000));

    // The mode is set on the parameters directly, not through the popup, and the selector still
    // follows it within the loop's 1000 ms.
    rig.parameters().setCompatibilityMode (2);
    EXPECT_TRUE (runMessageLoopUntil ([this] { return popup().getSelected() == 2; }, 1000));
    // Following is display only: the ranges stay those the restore applied.
    EXPECT_EQ (decayRanges().decayMaximum, 600.0f);
}
