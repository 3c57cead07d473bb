#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A flat text button for the in-editor dialogs: dark until the mouse is over it, then light,
// with its text in black either way.
class BasicTextButton final : public juce::Button
{
public:
    explicit BasicTextButton (const juce::String& buttonText);

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BasicTextButton)
};
