#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The value box under a round knob: dark, centred, in the small default font. The mouse wheel
// over it does nothing (the knob itself takes the wheel).
class SliderValueBox : public juce::Label
{
public:
    SliderValueBox();
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
};

// The value field of a compact knob, which fills the whole slider: grey text that brightens,
// with a grey outline, while the mouse is over it.
class SliderValueBarBox final : public SliderValueBox
{
public:
    SliderValueBarBox();

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

    static constexpr float fontHeight = 11.0f;
    [[nodiscard]] static juce::Colour textColour (bool hovered);
    [[nodiscard]] static juce::Colour outlineColour (bool hovered);

private:
    void showHover (bool hovered);
};

// What LookAndFeelVM::createSliderTextBox makes for the slider's style; `defaultFont` is the
// font of the round knobs' boxes.
[[nodiscard]] juce::Label* createSliderValueBox (juce::Slider& slider, const juce::Font& defaultFont);
