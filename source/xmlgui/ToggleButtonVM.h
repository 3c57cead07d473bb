#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The small ON switch of settings rows and of the preset manager's AUTO-LOAD SELECTION: a box
// that glows in the menu highlight colour when on and shows a dim "ON" when off, with the
// button's name beside it when the label is shown.
class ToggleButtonVM final : public juce::Button
{
public:
    explicit ToggleButtonVM (const juce::String& name = {});

    // Makes the switch the setting itself: a click writes it, a change elsewhere shows. The
    // button learns of a referred value's state only on the next message, and until then a
    // click would not toggle, so it takes the state at once.
    void follow (juce::Value& setting);

    void setShowLabel (bool shouldShowLabel);
    [[nodiscard]] bool getShowLabel() const noexcept { return showLabel; }

    // The switch box within the button.
    [[nodiscard]] juce::Rectangle<float> getSwitchBox() const;

    void resized() override { repaint(); }
    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    bool showLabel = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToggleButtonVM)
};
