/*
 * Paints the dialog text button as a flat fill, light grey under the mouse and dark grey
 * otherwise, with its caption centred in black at 11 points.
 */
#include "xmlgui/BasicTextButton.h"

BasicTextButton::BasicTextButton (const juce::String& buttonText)
    : juce::Button (buttonText)
{
    setButtonText (buttonText);
}

void BasicTextButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    g.fillAll (shouldDrawButtonAsHighlighted ? juce::Colour (0xffd3d3d3) : juce::Colour (0xff555555));
    g.setColour (juce::Colour (0xff000000));
    g.setFont (11.0f);
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, false);
}
