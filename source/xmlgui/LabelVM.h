#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The plug-in's label. It keeps the font it is given whatever look and feel it is put under,
// can carry one child component that always fills it, remembers whether it is hovered or
// shown as inactive (its owner decides what those look like), and when attached to a
// control it sits just under it, across the control's full width.
class LabelVM : public juce::Label
{
public:
    explicit LabelVM (const juce::String& name = {}, const juce::String& text = {});
    ~LabelVM() override;

    // Sets the font the label keeps.
    void setOwnFont (const juce::Font& newFont);
    [[nodiscard]] const juce::Font& getOwnFont() const noexcept { return ownFont; }

    // A component (not owned) kept at the label's size; null for none.
    void setSizedChild (juce::Component* child);
    [[nodiscard]] juce::Component* getSizedChild() const noexcept { return sizedChild; }

    void setHovered (bool shouldBeHovered) noexcept { hovered = shouldBeHovered; }
    [[nodiscard]] bool isHovered() const noexcept { return hovered; }
    void setInactive (bool shouldBeInactive) noexcept { inactive = shouldBeInactive; }
    [[nodiscard]] bool isInactive() const noexcept { return inactive; }

    void lookAndFeelChanged() override {}
    void resized() override;
    void componentMovedOrResized (juce::Component& owner, bool wasMoved, bool wasResized) override;

private:
    juce::Component* sizedChild = nullptr;
    bool hovered = false;
    bool inactive = false;
    juce::Font ownFont;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabelVM)
};
