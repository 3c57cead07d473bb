#pragma once

#include "params/ValueText.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

class LabelVM;

// The plug-in's slider: its value text follows the parameter's display settings (units,
// decimal places, decibels, note names), the same rules the host reads values with, and it
// lights its name label while the mouse is over it.
class SliderVM : public juce::Slider
{
public:
    SliderVM();
    ~SliderVM() override;

    [[nodiscard]] ValueDisplay& getDisplay() noexcept { return display; }
    [[nodiscard]] const ValueDisplay& getDisplay() const noexcept { return display; }

    void setGraphicType (int type) noexcept { graphicType = type; }
    [[nodiscard]] int getGraphicType() const noexcept { return graphicType; }
    void setMidpoint (bool shouldMarkMidpoint) noexcept { midpoint = shouldMarkMidpoint; }
    [[nodiscard]] bool hasMidpoint() const noexcept { return midpoint; }

    // The name label that shows hover and inactivity (not owned; null for none).
    void setNameLabel (LabelVM* label);
    [[nodiscard]] LabelVM* getNameLabel() const noexcept { return nameLabel; }
    // Shows the label as inactive or active again, in the colour that goes with its hover.
    void setLabelInactive (bool inactive);

    // The name label's text colour for each state.
    [[nodiscard]] static juce::Colour labelColour (bool hovered, bool inactive);

    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

    // Told when the slider loses the keyboard focus (a key's change gesture ends with it).
    std::function<void()> onFocusLost;
    void focusLost (FocusChangeType cause) override;

    // Text that names no value keeps the current one; the slider limits the rest to its range.
    double getValueFromText (const juce::String& text) override;
    juce::String getTextFromValue (double value) override;

private:
    void setLabelHovered (bool hovered);

    ValueDisplay display;
    int graphicType = 0;
    bool midpoint = false;
    LabelVM* nameLabel = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderVM)
};
