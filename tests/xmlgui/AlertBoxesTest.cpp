// The plug-in's questions as the desktop shows them, in the framework's alert windows drawn by
// the plug-in's look and feel: the maker's logo in the top-right corner stays inside the box
// and off its words, shrinking or staying away where a box is narrow.

#include "LookAndFeelTestRig.h"
#include "common/GuiTestSupport.h"
#include "content/SetupWizard.h"

#include <gtest/gtest.h>

namespace
{
// Only the logo is drawn brighter than the light grey of the text, the outline and a button
// under the mouse: the logo's pixels are those brighter than that.
juce::Rectangle<int> logoPixels (const juce::Image& picture)
{
    juce::Rectangle<int> found;
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            if (c.getRed() > 0xe0 && c.getGreen() > 0xe0 && c.getBlue() > 0xe0)
                found = found.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1)
                                        : found.getUnion (juce::Rectangle<int> (x, y, 1, 1));
        }
    return found;
}

// The box's words: the pixels that change when the text is drawn in another colour.
juce::RectangleList<int> textPixels (juce::AlertWindow& box)
{
    // The box lays its text out in the colour it has then: laid out again for each picture.
    const auto picture = box.createComponentSnapshot (box.getLocalBounds());
    box.setColour (juce::AlertWindow::textColourId, juce::Colours::transparentBlack);
    box.sendLookAndFeelChange();
    const auto withoutText = box.createComponentSnapshot (box.getLocalBounds());
    box.removeColour (juce::AlertWindow::textColourId);
    box.sendLookAndFeelChange();

    juce::RectangleList<int> found;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            if (picture.getPixelAt (x, y) != withoutText.getPixelAt (x, y))
                found.addWithoutMerging ({ x, y, 1, 1 });
    return found;
}

struct Question
{
    const char* picture;
    juce::MessageBoxIconType icon;
    const char* title;
    const char* message;
    juce::StringArray buttons;
    bool prompt = false; // a text field under the message
};
} // namespace

TEST (AlertBoxes, TheLogoStaysInsideTheBoxAndOffItsWords)
{
    LookAndFeelVM lookAndFeel;
    const ScopedDefaultLookAndFeel asDefault (lookAndFeel);

    const Question questions[]{
        { "alert-wizard-introduction",
          juce::MessageBoxIconType::InfoIcon,
          SetupWizard::introTitle,
          SetupWizard::introText,
          {} },
        { "alert-wizard-add-more",
          juce::MessageBoxIconType::QuestionIcon,
          SetupWizard::moreTitle,
          SetupWizard::moreText,
          { "Yes", "No" } },
        { "alert-wizard-bank-name", juce::MessageBoxIconType::QuestionIcon, SetupWizard::nameTitle, "", {}, true },
        { "alert-wizard-error",
          juce::MessageBoxIconType::WarningIcon,
          SetupWizard::errorTitle,
          "No audio files found in Kicks",
          {} },
        { "alert-save-preset", juce::MessageBoxIconType::QuestionIcon, "Save Preset", "Enter Preset Name", {}, true },
        { "alert-failed", juce::MessageBoxIconType::WarningIcon, "Failed", "Write failed.", {} },
    };

    for (const auto& question : questions)
    {
        SCOPED_TRACE (question.title);
        if (question.prompt)
            UserQuestions::get().askText (question.title, question.message, "Desk Kicks", nullptr);
        else
            UserQuestions::get().ask (question.icon, question.title, question.message, question.buttons, nullptr);
        auto* box = waitForBox (question.title);
        ASSERT_NE (box, nullptr);

        const auto picture = writeSnapshot (*box, question.picture);
        writeSnapshot (*box, juce::String (question.picture) + "-zoom-2", 2.0f);
        const auto logo = logoPixels (picture);
        const auto words = textPixels (*box);
        ASSERT_FALSE (words.isEmpty());
        if (! logo.isEmpty())
        {
            // Clear of the one-pixel outline, and of every word.
            EXPECT_TRUE (box->getLocalBounds().reduced (2).contains (logo))
                << logo.toString() << " in a box of " << box->getWidth() << " x " << box->getHeight();
            EXPECT_FALSE (words.intersects (logo)) << "the logo covers words";
        }
        else
        {
            // Left out only where not even half of it (86 x 24) fits beside the words at the
            // top right, inside the outline's margin and a gap.
            auto topWords = words;
            topWords.clipTo (juce::Rectangle<int> (0, 6, box->getWidth(), 24));
            const auto wordsEnd = topWords.isEmpty() ? 0 : topWords.getBounds().getRight();
            EXPECT_LT (box->getWidth() - 6 - wordsEnd - 12, 86)
                << "no logo in a box " << box->getWidth() << " wide, its top words end at " << wordsEnd;
        }
        box->exitModalState (0);
        runMessageLoopFor (20);
    }
}
