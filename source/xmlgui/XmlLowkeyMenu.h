#pragma once

#include "xmlgui/XmlComponentInterface.h"

// A `lowkeymenu` element: a small button, always captioned with its name, that opens a menu of
// its items and sends the picked item's value as text on its own key. The pitch end knob
// listens to it and turns a note name into its frequency.
class XmlLowkeyMenu final : public juce::Button, private juce::Button::Listener, public XmlComponentInterface
{
public:
    XmlLowkeyMenu();
    ~XmlLowkeyMenu() override;

    void configure (const juce::XmlElement& element, juce::Component* parent) override;
    [[nodiscard]] juce::Component* getComponent() override { return this; }

    // The user's pick: item ids count the items from 1; 0 is a dismissal.
    void menuItemChosen (int itemId);
    [[nodiscard]] const juce::PopupMenu& getMenu() const noexcept { return menu; }
    // Entry n is the value of item id n; entry 0 is empty.
    [[nodiscard]] const juce::StringArray& getItemValues() const noexcept { return values; }

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    void buttonClicked (juce::Button*) override;

    juce::PopupMenu menu;
    juce::StringArray values{ juce::String() };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlLowkeyMenu)
};
