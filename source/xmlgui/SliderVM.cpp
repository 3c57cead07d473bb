/*
 * Gives the slider value text from its ValueDisplay settings and keeps its optional name label
 * coloured for hover and inactivity. Each hover or inactivity change is stored on the label first,
 * and the label is then recoloured from both states, so its flags and its colour stay in step.
 */
#include "xmlgui/SliderVM.h"

#include "xmlgui/LabelVM.h"

SliderVM::SliderVM() = default;
SliderVM::~SliderVM() = default;

juce::Colour SliderVM::labelColour (bool hovered, bool inactive)
{
    // Dimmed, but still legible on the dark panels.
    if (inactive)
        return juce::Colour (0xff555555);
    return hovered ? juce::Colour (0xffd3d3d3) : juce::Colour (0xff909090);
}

void SliderVM::setNameLabel (LabelVM* label)
{
    nameLabel = label;
    // A newly set label is recoloured at once from the hover and inactivity state it already
    // carries.
    if (nameLabel != nullptr)
        nameLabel->setColour (juce::Label::textColourId, labelColour (nameLabel->isHovered(), nameLabel->isInactive()));
}

void SliderVM::setLabelInactive (bool inactive)
{
    if (nameLabel == nullptr)
        return;
    nameLabel->setInactive (inactive);
    nameLabel->setColour (juce::Label::textColourId, labelColour (nameLabel->isHovered(), inactive));
}

void SliderVM::setLabelHovered (bool hovered)
{
    if (nameLabel == nullptr)
        return;
    nameLabel->setHovered (hovered);
    nameLabel->setColour (juce::Label::textColourId, labelColour (hovered, nameLabel->isInactive()));
}

void SliderVM::mouseEnter (const juce::MouseEvent& event)
{
    juce::Slider::mouseEnter (event);
    setLabelHovered (true);
}

void SliderVM::mouseExit (const juce::MouseEvent& event)
{
    juce::Slider::mouseExit (event);
    setLabelHovered (false);
}

void SliderVM::focusLost (FocusChangeType cause)
{
    juce::Slider::focusLost (cause);
    if (onFocusLost != nullptr)
        onFocusLost();
}

double SliderVM::getValueFromText (const juce::String& text)
{
    return ValueText::fromText (display, text, getValue()).value_or (getValue());
}

juce::String SliderVM::getTextFromValue (double value) { return ValueText::toText (display, value); }
