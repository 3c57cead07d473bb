/*
 * Draws a toggle as an "ON" box, optionally with the button's name to its right, and can bind its
 * toggle state to a shared juce::Value.
 */
#include "xmlgui/ToggleButtonVM.h"

#include "xmlgui/LookAndFeelVM.h"

namespace
{
constexpr float fontHeight = 11.0f;
constexpr float labelGap = 4.0f;
} // namespace

ToggleButtonVM::ToggleButtonVM (const juce::String& name)
    : juce::Button (name)
{
    setButtonText (name);
}

void ToggleButtonVM::follow (juce::Value& setting)
{
    getToggleStateValue().referTo (setting);
    setToggleState ((bool) setting.getValue(), juce::dontSendNotification);
}

void ToggleButtonVM::setShowLabel (bool shouldShowLabel)
{
    if (showLabel == shouldShowLabel)
        return;
    showLabel = shouldShowLabel;
    repaint();
}

juce::Rectangle<float> ToggleButtonVM::getSwitchBox() const
{
    const auto h = (float) getHeight();
    // With the label, the box sits at the left edge and is twice as wide as it is tall: 24 × 12
    // for a 12-pixel height, with the name starting 4 pixels past it at x = 28. Without the label,
    // the box fills the button.
    return showLabel ? juce::Rectangle<float> (0.0f, 0.0f, 2.0f * h, h) : getLocalBounds().toFloat();
}

void ToggleButtonVM::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto ink = shouldDrawButtonAsHighlighted ? findColour (juce::PopupMenu::highlightedTextColourId)
                                                   : findColour (juce::PopupMenu::textColourId);
    g.setFont (LookAndFeelVM::getOffsetFont (fontHeight - 14.0f));

    const auto box = getSwitchBox();
    if (showLabel)
    {
        g.setColour (ink);
        const auto labelX = box.getRight() + labelGap;
        g.drawText (getName(), juce::Rectangle<float> (labelX, 0.0f, (float) getWidth() - labelX, (float) getHeight()),
                    juce::Justification::centredLeft, true);
    }

    if (getToggleState())
    {
        // The highlight colour is forced fully opaque, so the on box is solid whatever alpha the
        // menu colour carries.
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId).withAlpha (1.0f));
        g.fillRoundedRectangle (box, 2.0f);
        g.setColour (ink);
    }
    else
    {
        // Off draws only an outline at half brightness and the text at 0.3, dimmer than the
        // outline.
        g.setColour (ink.withMultipliedBrightness (0.5f));
        g.drawRect (box, 1.0f);
        g.setColour (ink.withMultipliedBrightness (0.3f));
    }
    g.drawText ("ON", box, juce::Justification::centred, false);
}
