/*
 * Builds the label a slider shows its value in, choosing by the slider's style. Bar sliders get a
 * SliderValueBarBox whose text and outline colours follow the mouse; every other style gets a
 * plain dark SliderValueBox. createSliderValueBox first sets the font and colours that depend on
 * the style. It then sets those both kinds share, including text editor colours copied from the
 * slider, so a value being typed looks like the slider's own text box.
 */
#include "xmlgui/SliderValueBoxes.h"

#include "xmlgui/LookAndFeelVM.h"

namespace
{
const juce::Colour boxGrey (0xff505050);
const juce::Colour grey (0xff808080);

// The horizontal and the vertical bar both count as the compact style.
bool isBarStyle (const juce::Slider& slider)
{
    return slider.getSliderStyle() == juce::Slider::LinearBar
           || slider.getSliderStyle() == juce::Slider::LinearBarVertical;
}
} // namespace

SliderValueBox::SliderValueBox()
    : juce::Label ({}, {})
{
}

std::unique_ptr<juce::AccessibilityHandler> SliderValueBox::createAccessibilityHandler()
{
    // The slider speaks for its value; the box would only say it twice.
    return createIgnoredAccessibilityHandler (*this);
}

//==============================================================================
SliderValueBarBox::SliderValueBarBox()
{
    setColour (juce::Label::textColourId, grey);
    setColour (juce::Label::outlineColourId, boxGrey);
}

juce::Colour SliderValueBarBox::textColour (bool hovered)
{
    // Hover multiplies the grey's brightness by 1.1; no hover multiplies it by 0.9.
    return grey.withMultipliedBrightness (hovered ? 1.1f : 0.9f);
}

juce::Colour SliderValueBarBox::outlineColour (bool hovered) { return hovered ? grey : juce::Colour (0xff555555); }

void SliderValueBarBox::showHover (bool hovered)
{
    setColour (juce::Label::textColourId, textColour (hovered));
    setColour (juce::Label::outlineColourId, outlineColour (hovered));
}

void SliderValueBarBox::mouseEnter (const juce::MouseEvent& event)
{
    SliderValueBox::mouseEnter (event);
    showHover (true);
}

void SliderValueBarBox::mouseExit (const juce::MouseEvent& event)
{
    SliderValueBox::mouseExit (event);
    showHover (false);
}

//==============================================================================
juce::Label* createSliderValueBox (juce::Slider& slider, const juce::Font& defaultFont)
{
    const bool bar = isBarStyle (slider);
    SliderValueBox* box = nullptr;
    if (bar)
    {
        box = new SliderValueBarBox();
        // The offset is fontHeight minus 14, here 11 − 14 = −3.
        box->setFont (LookAndFeelVM::getOffsetFont (SliderValueBarBox::fontHeight - 14.0f));
    }
    else
    {
        box = new SliderValueBox();
        box->setFont (defaultFont);
        // Light on the dark box: black text on it would not read at the editor's normal size.
        box->setColour (juce::Label::textColourId, juce::Colour (0xffd3d3d3));
        box->setColour (juce::Label::outlineColourId, boxGrey);
    }

    box->setJustificationType (juce::Justification::centred);
    box->setKeyboardType (juce::TextInputTarget::decimalKeyboard);
    // Long values may be squeezed to 70 % of their width before the label cuts them short.
    box->setMinimumHorizontalScale (0.7f);
    box->setColour (juce::Label::backgroundColourId, bar ? juce::Colours::transparentBlack : boxGrey);
    box->setColour (juce::TextEditor::textColourId, slider.findColour (juce::Slider::textBoxTextColourId));
    // The bar's editor background keeps 0xb2 of 0xff alpha, about 70 % opaque, so what lies behind
    // shows through while typing; the knob box's editor is fully opaque.
    box->setColour (juce::TextEditor::backgroundColourId,
                    slider.findColour (juce::Slider::textBoxBackgroundColourId)
                        .withAlpha (bar ? (juce::uint8) 0xb2 : (juce::uint8) 0xff));
    box->setColour (juce::TextEditor::outlineColourId, slider.findColour (juce::Slider::textBoxOutlineColourId));
    box->setColour (juce::TextEditor::highlightColourId, slider.findColour (juce::Slider::textBoxHighlightColourId));
    // The box is returned as a raw pointer made with new; the caller takes ownership.
    return box;
}
