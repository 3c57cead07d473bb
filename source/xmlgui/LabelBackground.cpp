/*
 * Keeps a rounded filled patch on one label's bounds: follow listens to the label and copies its
 * bounds at once and on each later move, widened by extension on the chosen sides.
 */
#include "xmlgui/LabelBackground.h"

LabelBackground::LabelBackground (juce::Colour fillColour, bool left, bool right)
    : fill (fillColour)
    , extendLeft (left)
    , extendRight (right)
{
    setInterceptsMouseClicks (false, false);
}

LabelBackground::~LabelBackground()
{
    if (followed != nullptr)
        followed->removeComponentListener (this);
}

void LabelBackground::follow (juce::Component& label)
{
    if (followed != nullptr)
        followed->removeComponentListener (this);
    followed = &label;
    label.addComponentListener (this);
    componentMovedOrResized (label, true, true);
}

void LabelBackground::componentMovedOrResized (juce::Component& label, bool, bool)
{
    auto bounds = label.getBounds();
    // With both sides on, a label at x 10 and 50 wide gives a patch at x 6 and 58 wide.
    if (extendLeft)
        bounds = bounds.withLeft (bounds.getX() - extension);
    if (extendRight)
        bounds = bounds.withRight (bounds.getRight() + extension);
    setBounds (bounds);
}

void LabelBackground::paint (juce::Graphics& g)
{
    g.setColour (fill);
    g.fillRoundedRectangle (getLocalBounds().toFloat().reduced (1.0f, 3.0f), 2.0f);
}
