#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The small rounded switch with a lamp and a caption (SOLO, SPLIT OUTPUT). A warning switch
// flashes its lamp while it is on, so that a state that changes what is heard (solo) is hard
// to miss.
class ButtonVM final : public juce::ToggleButton, private juce::Timer
{
public:
    // Which corners of the body stay square, so that a switch can sit flush against a panel
    // edge or a neighbouring tab.
    enum class Corners
    {
        standard, // rounded top right and bottom left
        leftTop,  // rounded bottom left only
        rightTop  // rounded bottom right only
    };

    static constexpr int height = 13;
    static constexpr int extraWidth = 24; // lamp and margins around the caption's width
    static constexpr int blinkIntervalMs = 500;

    ButtonVM();

    // Reads the element's own settings (colour, warning, size width, showlamp) after the common
    // ones were applied, and takes its final size.
    void configureFromElement (const juce::XmlElement& element);

    void setCorners (Corners newCorners) noexcept { corners = newCorners; }
    [[nodiscard]] Corners getCorners() const noexcept { return corners; }
    [[nodiscard]] juce::Colour getLampColour() const noexcept { return lampColour; }
    [[nodiscard]] bool isWarning() const noexcept { return warning; }
    [[nodiscard]] bool getBlinkPhase() const noexcept { return blinkPhase; }
    [[nodiscard]] bool showsLamp() const noexcept { return showLamp; }

    // The lamp's fill as it is drawn now.
    [[nodiscard]] juce::Colour getLampFill() const;

    // The 500 ms step of a warning lamp; public so that tests can step it.
    void timerCallback() override;

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    [[nodiscard]] juce::Path bodyShape() const;

    juce::Colour lampColour{ 0xffffff00 };
    Corners corners = Corners::standard;
    juce::Rectangle<float> lampArea{ 3.0f, 3.0f, 9.0f, 9.0f };
    float fontHeight = 11.0f;
    bool warning = false;
    bool blinkPhase = true;
    bool showLamp = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonVM)
};
