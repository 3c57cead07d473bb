/*
 * Draws a toggling button from a face picture shown at half its pixel size, with a caption split
 * into one or two centred lines. The square face also draws a lamp picture while the button is
 * held or on. `setFace` and `setFaceImage` store the face and size the button to it, `resized`
 * pulls any other size back to the face size, and `paintButton` scales the picture to the current
 * width. The caption font is fetched in the constructor and again whenever the look and feel
 * changes.
 */
#include "xmlgui/PictureTextButton.h"

#include "xmlgui/EditorResources.h"
#include "xmlgui/WidgetFont.h"

namespace
{
// The first caption line's box starts 4 pixels down and the second 12 pixels down; each box is 12
// pixels high. `textOffsetY` shifts both boxes.
constexpr float captionHeight = 12.0f;
constexpr int firstLineTop = 4;
constexpr int secondLineTop = 12;
const juce::Colour captionGrey (0xff808080);
} // namespace

PictureTextButton::PictureTextButton()
    : juce::Button ({})
    , font (widgetFont (captionHeight))
{
    // Each click flips the toggle state, and the lamp follows that state.
    setClickingTogglesState (true);
}

void PictureTextButton::setFace (int faceNumber, const EditorResources& resources)
{
    // Only these three numbers set a face. Any other number returns before `setFaceImage`, so the
    // face, size and lamp stay as they were.
    switch (faceNumber)
    {
        case squareWithLamp:
            face = resources.squareFace;
            lampImage = resources.lamp;
            lampShown = true;
            break;
        case tall: face = resources.tallFace; break;
        case shortFace:
            face = resources.shortFace;
            // The short face moves both caption lines up by 2 pixels.
            textOffsetY = -2;
            break;
        default: return;
    }

    setFaceImage (face);
}

void PictureTextButton::setFaceImage (const juce::Image& picture)
{
    face = picture;
    // Half the picture's pixels: a 200x120 picture gives a 100x60 button.
    faceWidth = face.getWidth() / 2;
    faceHeight = face.getHeight() / 2;
    setSize (faceWidth, faceHeight);
}

juce::StringArray PictureTextButton::getLines() const
{
    const auto text = getButtonText();
    // The caption splits at its first space only: "ONE SHOT" gives "ONE" and "SHOT", "A B C" gives
    // "A" and "B C", and "EDIT" stays one line.
    const auto space = text.indexOfChar (' ');
    if (space < 0)
        return { text };
    return { text.substring (0, space), text.substring (space + 1) };
}

juce::Colour PictureTextButton::getTextColour() const
{
    // Brighter while the mouse is over the button (1.6) than otherwise (1.2).
    return captionGrey.withMultipliedBrightness (isOver() ? 1.6f : 1.2f);
}

void PictureTextButton::paintButton (juce::Graphics& g, bool, bool)
{
    if (face.isValid())
    {
        // At the face size this scale is 0.5, which draws the picture at half its pixels in the
        // button's top-left corner.
        const auto scale = (float) getWidth() / (float) face.getWidth();
        g.drawImageTransformed (face, juce::AffineTransform::scale (scale));
    }

    g.setColour (getTextColour());
    g.setFont (font);
    const auto lines = getLines();
    const auto width = getWidth();
    // For a one-line caption, `lines[1]` is an out-of-range index, which a `StringArray` answers
    // with an empty string; the check below then skips the second line.
    g.drawText (lines[0], 0, firstLineTop + textOffsetY, width, (int) captionHeight, juce::Justification::centred,
                false);
    if (lines[1].isNotEmpty())
        g.drawText (lines[1], 0, secondLineTop + textOffsetY, width, (int) captionHeight, juce::Justification::centred,
                    false);

    // The lamp needs the square face's flag and a valid lamp picture, and shows while the button
    // is pressed or toggled on.
    if (lampShown && lampImage.isValid() && (isDown() || getToggleState()))
        g.drawImage (lampImage, EditorResources::lampAreaOnSquareFace(), juce::RectanglePlacement::stretchToFit);
}

void PictureTextButton::resized()
{
    // The face decides the size, whatever the document or a designer asks for.
    if (face.isValid() && (getWidth() != faceWidth || getHeight() != faceHeight))
        setSize (faceWidth, faceHeight);
}

// Fetches the caption font again, as the constructor does.
void PictureTextButton::lookAndFeelChanged() { font = widgetFont (captionHeight); }
