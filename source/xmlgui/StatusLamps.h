#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// A column of small lamps, one per option, each with the option's name beside it; the lamp of
// the chosen option is lit in the option's colour, the others glow faintly in theirs.
class StatusLamps final : public juce::Component
{
public:
    struct Lamp
    {
        juce::String text;
        juce::Colour colour;
    };

    StatusLamps();

    void setLamps (std::vector<Lamp> newLamps);
    [[nodiscard]] const std::vector<Lamp>& getLamps() const noexcept { return lamps; }

    // Repaints only when the lit lamp changes.
    void setLit (int index);
    [[nodiscard]] int getLit() const noexcept { return lit; }

    void paint (juce::Graphics& g) override;

    static constexpr int rowHeight = 11;

private:
    std::vector<Lamp> lamps;
    int lit = 0;
    juce::Font font;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StatusLamps)
};
