#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The plug-in's on/off switch for settings: a small box that reads "ON", filled in the
// highlight colour when on and only outlined, with a dim "ON", when off. With the label shown
// the box is twice as wide as high and the button's name follows it.
class ToggleButtonVM final : public juce::Button
{
public:
    explicit ToggleButtonVM (const juce::String& name = {});

    void setShowLabel (bool shouldShow);
    [[nodiscard]] bool isShowingLabel() const noexcept { return showLabel; }

    // Where the box goes for the button's current size.
    [[nodiscard]] juce::Rectangle<int> getSwitchBox() const;

    static constexpr float fontHeight = 11.0f;
    static constexpr int labelGap = 4;

    void resized() override;

protected:
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    bool showLabel = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleButtonVM)
};
