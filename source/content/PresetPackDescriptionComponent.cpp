/*
 * Shows the pack's readme in a read-only, word-wrapped, scrolling text box beside its picture
 * scaled to 100 by 100, all within a fixed 360 by 100 area.
 */
#include "content/PresetPackDescriptionComponent.h"

PresetPackDescriptionComponent::PresetPackDescriptionComponent (const juce::String& description,
                                                                const juce::Image& packPicture)
{
    setName ("pack description");

    text.setMultiLine (true, true);
    text.setReadOnly (true);
    text.setScrollbarsShown (true);
    text.setCaretVisible (false);
    text.setText (description, false);
    addAndMakeVisible (text);

    if (packPicture.isValid())
        picture.setImage (packPicture.rescaled (100, 100, juce::Graphics::highResamplingQuality));
    addAndMakeVisible (picture);

    setSize (width, height);
}

void PresetPackDescriptionComponent::resized()
{
    picture.setBounds (5, 0, 100, 100);
    // The text starts after a 5-pixel margin and the 100-pixel picture and leaves 5 pixels on the
    // right: 360 - 115 = 245 wide.
    text.setBounds (110, 0, getWidth() - 115, 100);
}
