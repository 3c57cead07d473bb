#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

struct EditorResources;

// A button drawn from one of the face pictures (ONE SHOT, EDIT, FILE, BANK), captioned in one
// or two lines: the caption is split at its first space. The square face carries a lamp that
// lights while the button is held or on.
class PictureTextButton final : public juce::Button
{
public:
    // The face numbers of the document's `picture` attribute.
    enum Face
    {
        squareWithLamp = 1,
        tall = 2,
        shortFace = 5
    };

    PictureTextButton();

    // Takes the face of the given number from the resources and the size of that face (half
    // the picture's pixels). Numbers without a face leave the button faceless, sized by the
    // document.
    void setFace (int faceNumber, const EditorResources& resources);

    // Takes any picture as the face, drawn at half its pixel size, for buttons that are not
    // built from the document's face numbers.
    void setFaceImage (const juce::Image& picture);

    [[nodiscard]] bool hasFace() const noexcept { return face.isValid(); }
    [[nodiscard]] bool hasLamp() const noexcept { return lampShown; }
    [[nodiscard]] juce::Rectangle<int> getFaceSize() const noexcept { return { faceWidth, faceHeight }; }
    [[nodiscard]] juce::StringArray getLines() const;

    // The caption colour for the current mouse state.
    [[nodiscard]] juce::Colour getTextColour() const;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void resized() override;
    void lookAndFeelChanged() override;

private:
    int textOffsetY = 0;
    juce::Image lampImage;
    juce::Image face;
    int faceWidth = 0;
    int faceHeight = 0;
    bool lampShown = false;
    juce::Font font;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PictureTextButton)
};
