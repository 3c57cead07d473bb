/*
 * Checks GenericDialog held hidden in a 222 by 750 parent with the buttons Yes, No and Later. The
 * tests cover where show places the panel and its buttons, that a button hides it and reports its
 * index to a listener if one is set, and that long text stays left of the button column. Every
 * test gets a fresh fixture, so no state carries between tests.
 */
#include "common/GuiTestSupport.h"
#include "xmlgui/GenericDialog.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct RecordingListener final : GenericDialog::Listener
{
    void dialogButtonClicked (int index) override { answers.push_back (index); }
    std::vector<int> answers;
};

class GenericDialogTest : public testing::Test
{
protected:
    GenericDialogTest()
    {
        parent.setSize (222, 750);
        parent.addChildComponent (dialog);
        for (const auto* text : { "Yes", "No", "Later" })
            dialog.addButton (text);
    }

    // Presses the button, then runs the message loop for up to 2000 ms until the dialog has
    // hidden. An ASSERT failing here ends only this helper, so the caller goes on to its own
    // checks.
    void click (int index)
    {
        dialog.getButton (index).triggerClick();
        ASSERT_TRUE (runMessageLoopUntil ([this] { return ! dialog.isVisible(); }, 2000));
    }

    juce::Component parent;
    GenericDialog dialog;
};
} // namespace

TEST_F (GenericDialogTest, ShowsOverTheMiddleHalfWithItsButtonsStackedOnTheRight)
{
    EXPECT_FALSE (dialog.isVisible());
    dialog.show ("Keep the old settings?");

    EXPECT_TRUE (dialog.isVisible());
    EXPECT_TRUE (dialog.isAlwaysOnTop());
    EXPECT_EQ (dialog.getMessageText(), "Keep the old settings?");
    // This is the middle half of the 750 high parent: 750 / 4 = 187.5 rounds to a top of 188, the
    // height is 750 / 2 = 375, and the width is the full 222.
    EXPECT_EQ (dialog.getBounds(), juce::Rectangle<int> (0, 188, 222, 375));
    // Three buttons centred on the middle: 375 / 2 - 3 * 24 / 2 = 151.
    for (int i = 0; i < 3; ++i)
    {
        // An x of 222 - 52 = 170 leaves 12 px to the right of each 40 px wide button.
        EXPECT_EQ (dialog.getButton (i).getBounds(), juce::Rectangle<int> (222 - 52, 151 + 24 * i, 40, 20)) << i;
        EXPECT_TRUE (dialog.getButton (i).isVisible());
    }
}

TEST_F (GenericDialogTest, AButtonHidesThePanelAndReportsItsIndex)
{
    RecordingListener listener;
    dialog.setListener (&listener);
    // Clicking out of index order shows that the reported number comes from the clicked button,
    // not from a count of clicks.
    for (const auto index : { 1, 0, 2 })
    {
        dialog.show ("Which one?");
        click (index);
    }
    EXPECT_EQ (listener.answers, (std::vector<int>{ 1, 0, 2 }));
}

TEST_F (GenericDialogTest, WithoutAListenerAButtonOnlyHidesThePanel)
{
    dialog.show ("Nobody listens");
    click (0);
    EXPECT_FALSE (dialog.isVisible());

    // And it can be asked again.
    dialog.show ("Again");
    EXPECT_TRUE (dialog.isVisible());
}

TEST_F (GenericDialogTest, TextStaysClearOfTheButtonColumn)
{
    juce::String text;
    for (int i = 0; i < 6; ++i)
        text << "A question long enough to fill several lines. ";
    dialog.show (text);

    const auto image = dialog.createComponentSnapshot (dialog.getLocalBounds());
    // With the 222 wide panel, 222 - 15 - 40 = 167 is where the text area ends.
    const auto textRight = dialog.getWidth() - 15 - 40;
    const auto buttonsTop = dialog.getButton (0).getY();
    // Text fills the left of the panel, and nothing is drawn above the buttons inside the frame.
    EXPECT_TRUE (hasDrawing (image, { 15, 20, textRight - 15, buttonsTop - 24 }));
    EXPECT_FALSE (hasDrawing (image, { textRight + 1, 20, dialog.getWidth() - 10 - textRight, buttonsTop - 24 }));
}
