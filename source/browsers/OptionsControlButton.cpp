/*
 * Paints a toggle button as a rounded rectangle with one side squared off, filled light grey when
 * on and darker grey when off, with a lighter grey on hover. The caption is black on the light
 * fill and grey otherwise, drawn three font steps below the look-and-feel's base size.
 */
#include "browsers/OptionsControlButton.h"

#include "xmlgui/LookAndFeelVM.h"

namespace
{
const juce::Colour onColour (0xffd3d3d3);
const juce::Colour offColour (0xff555555);
const juce::Colour hoverColour (0xff6e6e6e);
constexpr float corner = 5.0f;
constexpr float squareWidth = 15.0f;
} // namespace

OptionsControlButton::OptionsControlButton (const juce::String& caption, SquareSide side)
    : juce::Button (caption)
    , squareSide (side)
{
    setButtonText (caption);
    setClickingTogglesState (true);
}

void OptionsControlButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto on = getToggleState();
    const auto fill = on ? onColour : (shouldDrawButtonAsHighlighted ? hoverColour : offColour);
    const auto area = getLocalBounds().toFloat();

    g.setColour (fill);
    g.fillRoundedRectangle (area, corner);
    // Painting a plain 15-pixel rectangle over one end covers that end's two rounded corners.
    g.fillRect (squareSide == SquareSide::left ? area.withWidth (squareWidth)
                                               : area.withLeft (area.getRight() - squareWidth));

    g.setColour (on ? juce::Colours::black : juce::Colour (shouldDrawButtonAsHighlighted ? 0xffe0e0e0 : 0xff9a9a9a));
    g.setFont (LookAndFeelVM::getOffsetFont (-3.0f));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, false);
}
