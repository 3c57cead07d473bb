#include "xmlgui/ToggleButtonVM.h"

#include "xmlgui/LookAndFeelVM.h"

ToggleButtonVM::ToggleButtonVM (const juce::String& name)
    : juce::Button (name)
{
    setButtonText (name);
}

void ToggleButtonVM::setShowLabel (bool shouldShow)
{
    if (showLabel == shouldShow)
        return;
    showLabel = shouldShow;
    repaint();
}

juce::Rectangle<int> ToggleButtonVM::getSwitchBox() const
{
    const auto h = getHeight();
    return showLabel ? juce::Rectangle<int> (0, 0, 2 * h, h) : getLocalBounds();
}

void ToggleButtonVM::resized() { repaint(); }

void ToggleButtonVM::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto ink = shouldDrawButtonAsHighlighted
                         ? getLookAndFeel().findColour (juce::PopupMenu::highlightedTextColourId)
                         : findColour (juce::PopupMenu::textColourId);
    g.setFont (LookAndFeelVM::getOffsetFont (fontHeight - 14.0f));

    const auto box = getSwitchBox();
    if (showLabel)
    {
        const auto labelX = box.getRight() + labelGap;
        g.setColour (ink);
        g.drawText (getName(), labelX, 0, getWidth() - labelX, getHeight(), juce::Justification::centredLeft, true);
    }

    if (getToggleState())
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId).withAlpha (1.0f));
        g.fillRoundedRectangle (box.toFloat(), 2.0f);
        g.setColour (ink);
    }
    else
    {
        g.setColour (ink.withMultipliedBrightness (0.5f));
        g.drawRect (box, 1);
        g.setColour (ink.withMultipliedBrightness (0.3f));
    }
    g.drawText ("ON", box, juce::Justification::centred, false);
}
