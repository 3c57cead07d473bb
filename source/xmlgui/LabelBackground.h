#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A filled patch behind a knob's name label, so that the label reads as inverted. It follows
// the label it sits behind, optionally reaching a little past it to either side.
class LabelBackground final : public juce::Component, private juce::ComponentListener
{
public:
    LabelBackground (juce::Colour fillColour, bool extendLeft, bool extendRight);
    ~LabelBackground() override;

    // Takes the label's bounds now and whenever it moves.
    void follow (juce::Component& label);

    [[nodiscard]] juce::Colour getFillColour() const noexcept { return fill; }

    void paint (juce::Graphics& g) override;

    static constexpr int extension = 4;

private:
    void componentMovedOrResized (juce::Component& label, bool wasMoved, bool wasResized) override;

    juce::Colour fill;
    bool extendLeft;
    bool extendRight;
    juce::Component::SafePointer<juce::Component> followed;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabelBackground)
};
