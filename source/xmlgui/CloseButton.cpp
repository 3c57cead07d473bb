/*
 * Draws the close X as two 1.5-pixel diagonals inset 2 pixels from the corners, light grey under
 * the mouse and black otherwise.
 */
#include "xmlgui/CloseButton.h"

CloseButton::CloseButton()
    : juce::Button ("CloseButton")
{
}

void CloseButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    g.setColour (shouldDrawButtonAsHighlighted ? juce::Colour (0xffd3d3d3) : juce::Colours::black);
    g.drawLine (2.0f, 2.0f, w - 2.0f, h - 2.0f, 1.5f);
    g.drawLine (w - 2.0f, 2.0f, 2.0f, h - 2.0f, 1.5f);
}
