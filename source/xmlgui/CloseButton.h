#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The small X in the name tab of a floating panel.
class CloseButton final : public juce::Button
{
public:
    CloseButton();

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CloseButton)
};
