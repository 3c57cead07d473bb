#pragma once

#include "xmlgui/XmlComponentInterface.h"

// One of the two joined layer tabs over the sample panels (ONE, TWO). Its caption selects the
// layer being edited, which every element of the editor hears about (the sample panels swap);
// its lamp switches the layer on or off (the layer's enable parameter).
class AttackEnableButton final : public juce::Component, public XmlComponentInterface, private juce::Button::Listener
{
public:
    // The caption part: text only, the tab's background shows through.
    class TransparentTextButton final : public juce::Button
    {
    public:
        TransparentTextButton();
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    // The lamp part, lit in the layer's colour while the layer plays.
    class LedButton final : public juce::Button
    {
    public:
        LedButton();
        void setLayerColour (juce::Colour colour) noexcept { layerColour = colour; }
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        juce::Colour layerColour{ 0xffffff00 };
    };

    AttackEnableButton();
    ~AttackEnableButton() override;

    void configure (const juce::XmlElement& element, juce::Component* parent) override;
    void layerSelected (int layer) override;
    void handleMessage (const PMsg& message) override;

    [[nodiscard]] bool isSelected() const noexcept { return selected; }
    [[nodiscard]] bool isFirstChannel() const noexcept { return firstChannel; }
    [[nodiscard]] juce::Colour getLayerColour() const noexcept { return layerColour; }
    [[nodiscard]] juce::Colour getBackgroundColour() const;
    [[nodiscard]] TransparentTextButton& getSelectButton() noexcept { return selectButton; }
    [[nodiscard]] LedButton& getLampButton() noexcept { return lampButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void buttonClicked (juce::Button* clicked) override;

    bool selected = false;
    bool firstChannel = false;
    TransparentTextButton selectButton;
    LedButton lampButton;
    juce::Colour layerColour{ 0xffffff00 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AttackEnableButton)
};
