/*
 * Tests for the error dialog, built from a layout whose only element is a dialogbox. The wrapper
 * registers itself as the store's error handler, and the dialog is parented to the editor content.
 * Notices sent through the store show the dialog, or queue behind the text already shown. Clicking
 * OK goes through the button's asynchronous delivery and moves to the next queued text, or hides
 * the dialog when none is left. Snapshots check the placement, the drawn areas, and that a text
 * too tall for the dialog is not drawn.
 */
#include "common/GuiTestSupport.h"
#include "xmlgui/DialogTestRig.h"
#include "xmlgui/XmlDialogBox.h"

namespace
{
class ErrorDialogTest : public testing::Test
{
protected:
    ErrorDialogTest()
    {
        rig.build (R"(<root><object name="errordialog" gui="dialogbox"/></root>)");
        dialog = rig.wrapperOf<XmlDialogBox> ("errordialog").getDialog();
    }

    // Clicks "OK" the way the button delivers it: asynchronously, on the message thread.
    void clickOk()
    {
        // Either the queue shrinks or the shown state changes, depending on whether texts remain,
        // so both are recorded before the click.
        const auto before = dialog->getPendingTexts().size();
        const auto wasShown = dialog->isShown();
        dialog->getOkButton().triggerClick();
        ASSERT_TRUE (runMessageLoopUntil (
            [&] { return dialog->getPendingTexts().size() != before || dialog->isShown() != wasShown; }, 2000));
        // A click flashes the button down until the next paint, which never comes without a
        // display: end the flash so pictures show the button at rest.
        dialog->getOkButton().setState (juce::Button::buttonNormal);
    }

    juce::Image render (const juce::String& text)
    {
        rig.store.sendNotice (text);
        // The notice is drawn straight into a snapshot of the dialog's own bounds.
        return dialog->createComponentSnapshot (dialog->getLocalBounds());
    }

    DialogTestRig rig;
    DialogBox* dialog = nullptr;
};

bool sameImages (const juce::Image& a, const juce::Image& b)
{
    // Images of different sizes differ. Otherwise each pixel is compared until the first mismatch.
    if (a.getBounds() != b.getBounds())
        return false;
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (pa.getPixelColour (x, y) != pb.getPixelColour (x, y))
                return false;
    return true;
}
} // namespace

TEST_F (ErrorDialogTest, StartsHiddenAndIsTheStoresErrorHandler)
{
    ASSERT_NE (dialog, nullptr);
    EXPECT_EQ (dialog->getParentComponent(), &rig.content);
    EXPECT_FALSE (dialog->isVisible());
    EXPECT_FALSE (dialog->isShown());
    // Building the layout alone makes this wrapper the store's handler for notices.
    EXPECT_EQ (rig.store.getErrorHandler(), &rig.wrapperOf<XmlDialogBox> ("errordialog"));
    // The element has no place of its own in the layout.
    EXPECT_EQ (rig.wrapperOf<XmlDialogBox> ("errordialog").getComponent(), nullptr);
}

TEST_F (ErrorDialogTest, ShowsAcrossTheMiddleThirdWithOkCentredNearTheBottom)
{
    rig.store.sendNotice ("The preset could not be read.");

    EXPECT_TRUE (dialog->isVisible());
    EXPECT_TRUE (dialog->isAlwaysOnTop());
    EXPECT_EQ (rig.content.getChildren().getLast(), dialog);
    EXPECT_EQ (dialog->getMessageText(), "The preset could not be read.");
    // With content 222 by 750, a third is roundToInt(247.5) = 248, so the dialog is 248 tall and
    // starts at y 248.
    const auto expected = juce::Rectangle<int> (0, juce::roundToInt (750 * 0.33f), 222, juce::roundToInt (750 * 0.33f));
    EXPECT_EQ (dialog->getBounds(), expected);
    // The button is centred at 111 - 25 = 86 and sits 45 above the dialog's bottom edge, at y 203.
    EXPECT_EQ (dialog->getOkButton().getBounds(),
               juce::Rectangle<int> (222 / 2 - 25, expected.getHeight() - 45, 50, 20));

    writeSnapshot (rig.content, "error-dialog");
}

TEST_F (ErrorDialogTest, QueuesEightTextsDropsTheRestAndOkWalksThroughThem)
{
    for (int i = 1; i <= 10; ++i)
        rig.store.sendNotice ("error " + juce::String (i));

    // Of ten notices the first is shown, the next eight wait, and the tenth is dropped.
    EXPECT_EQ (dialog->getMessageText(), "error 1");
    EXPECT_EQ (dialog->getPendingTexts(), juce::StringArray ({ "error 2", "error 3", "error 4", "error 5", "error 6",
                                                               "error 7", "error 8", "error 9" }));

    for (int shown = 2; shown <= 9; ++shown)
    {
        clickOk();
        EXPECT_EQ (dialog->getMessageText(), "error " + juce::String (shown));
        EXPECT_TRUE (dialog->isVisible());
    }

    // The ninth click finds the queue empty, so it hides the dialog.
    clickOk();
    EXPECT_FALSE (dialog->isShown());
    EXPECT_FALSE (dialog->isVisible());

    // Hidden again, the next error is shown at once rather than queued.
    rig.store.sendNotice ("error 11");
    EXPECT_TRUE (dialog->isVisible());
    EXPECT_EQ (dialog->getMessageText(), "error 11");
    EXPECT_TRUE (dialog->getPendingTexts().isEmpty());
}

TEST_F (ErrorDialogTest, OnlyNoticesReachTheDialog)
{
    auto& wrapper = rig.wrapperOf<XmlDialogBox> ("errordialog");
    for (const auto kind : { PMsg::change, PMsg::refresh })
        wrapper.handleMessage (PMsgString (kind, 0, "not an error"));
    EXPECT_FALSE (dialog->isVisible());

    wrapper.handleMessage (PMsgString (PMsg::notice, 0, "an error"));
    EXPECT_TRUE (dialog->isVisible());
}

TEST_F (ErrorDialogTest, TextTooTallForTheDialogIsLeftOutButTheFrameAndOkShow)
{
    // An empty text gives a picture with only the frame and the OK button.
    const auto empty = render ({});
    const auto okArea = dialog->getOkButton().getBounds();
    // The area between the frame and the button where text would go: with the button at y 203, it
    // is 192 by 173 starting at (15, 20).
    const auto textArea = juce::Rectangle<int> (15, 20, dialog->getWidth() - 30, okArea.getY() - 30);
    EXPECT_TRUE (hasDrawing (empty, okArea.expanded (2)));
    EXPECT_TRUE (hasDrawing (empty, { 0, dialog->getHeight() / 2 - 4, 12, 8 })); // the frame's left edge
    EXPECT_FALSE (hasDrawing (empty, textArea));

    clickOk();
    const auto shortText = render ("Sample not found");
    EXPECT_TRUE (hasDrawing (shortText, textArea));

    clickOk();
    juce::String longText;
    for (int i = 0; i < 120; ++i)
        longText << "This sample folder could not be read. ";
    const auto tooLong = render (longText);
    EXPECT_TRUE (dialog->isVisible());
    // The dialog still shows, but the long text draws nothing, so the image matches the empty one
    // pixel for pixel.
    EXPECT_TRUE (sameImages (tooLong, empty));
}
