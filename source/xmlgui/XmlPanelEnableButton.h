#pragma once

#include "xmlgui/XmlComponentInterface.h"

#include <memory>

// The tab-shaped on/off switch that takes the place of a panel's name tab (BODY): the
// section's name with a lamp, switching the whole section.
class PanelEnableButton final : public juce::Button
{
public:
    static constexpr int height = 15;

    PanelEnableButton();

    // With the inverted lamp, the lamp lights while the switch is off.
    void setInvertedLamp (bool shouldInvert) noexcept { invertedLamp = shouldInvert; }
    [[nodiscard]] bool isLampLit() const noexcept { return getToggleState() != invertedLamp; }

    // Width for a caption: its width in the widget font, plus the lamp and margins.
    [[nodiscard]] static int widthFor (const juce::String& text);

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void resized() override;

private:
    bool invertedLamp = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PanelEnableButton)
};

class XmlPanelEnableButton final : public XmlComponentInterface, private juce::Button::Listener
{
public:
    XmlPanelEnableButton();
    ~XmlPanelEnableButton() override;

    void configure (const juce::XmlElement& element, juce::Component* parent) override;
    void handleMessage (const PMsg& message) override;

    [[nodiscard]] PanelEnableButton& getButton() noexcept { return button; }

private:
    void buttonClicked (juce::Button*) override;

    PanelEnableButton button;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlPanelEnableButton)
};
