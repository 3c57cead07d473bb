/*
 * A label that keeps its own font, keeps an optional child at its own bounds and, as a listener of
 * another component, places itself just under it.
 */
#include "xmlgui/LabelVM.h"

LabelVM::LabelVM (const juce::String& name, const juce::String& text)
    : juce::Label (name, text)
{
    ownFont = getFont();
}

LabelVM::~LabelVM() = default;

void LabelVM::setOwnFont (const juce::Font& newFont)
{
    ownFont = newFont;
    setFont (newFont);
}

void LabelVM::setSizedChild (juce::Component* child)
{
    sizedChild = child;
    resized();
}

void LabelVM::resized()
{
    juce::Label::resized();
    if (sizedChild != nullptr)
        sizedChild->setBounds (getLocalBounds());
}

void LabelVM::componentMovedOrResized (juce::Component& owner, bool, bool)
{
    // A font height of 14 gives a label 22 pixels tall, overlapping the owner's bottom by 2.
    const auto height = juce::roundToInt (ownFont.getHeight()) + 8;
    setBounds (owner.getX(), owner.getBottom() - 2, owner.getWidth(), height);
}
