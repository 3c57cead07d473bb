#pragma once

#include "params/ValueText.h"
#include "xmlgui/XmlComponentInterface.h"

#include <vector>

// A `multipopup` element: a small dark box showing the current option in its colour, which
// opens a menu of the options. The name label sits below the box, or to its left.
class XmlMultiPopup final : public XmlComponentInterface, public juce::Component, public juce::SettableTooltipClient
{
public:
    XmlMultiPopup();
    ~XmlMultiPopup() override;

    void configure (const juce::XmlElement& element, juce::Component* parent) override;
    void handleMessage (const PMsg& message) override;
    [[nodiscard]] juce::Component* getComponent() override { return this; }

    // The user's pick from the menu: item ids are option numbers from 1; 0 is a dismissal.
    void menuItemChosen (int itemId);
    // The menu as it is shown now: one item per option, the current one ticked.
    [[nodiscard]] juce::PopupMenu buildMenu() const;

    [[nodiscard]] int getCurrent() const noexcept { return current; }
    [[nodiscard]] const std::vector<ValueOption>& getOptions() const noexcept { return options; }
    [[nodiscard]] juce::Colour getOptionColour (int index) const;
    [[nodiscard]] juce::Label& getNameLabel() noexcept { return nameLabel; }
    [[nodiscard]] bool isLabelLeft() const noexcept { return labelLeft; }

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    // Space and Enter open the menu, as a click does.
    bool keyPressed (const juce::KeyPress& key) override;
    void moved() override;
    void resized() override;

private:
    void placeLabel();
    void showMenu();

    juce::Label nameLabel;
    juce::PopupMenu menu;
    bool hovered = false;
    int current = 0;
    std::vector<ValueOption> options;
    bool labelLeft = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlMultiPopup)
};
