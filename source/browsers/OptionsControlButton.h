#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// One half of the preset manager's FACTORY | USER switch: a rounded button whose inner side
// is square, so that the two halves read as one switch.
class OptionsControlButton final : public juce::Button
{
public:
    enum class SquareSide
    {
        left,
        right
    };

    OptionsControlButton (const juce::String& caption, SquareSide squareSide);

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    SquareSide squareSide;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OptionsControlButton)
};
