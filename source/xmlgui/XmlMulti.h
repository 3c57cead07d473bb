#pragma once

#include "params/ValueText.h"
#include "xmlgui/PictureTextButton.h"
#include "xmlgui/XmlComponentInterface.h"

#include <memory>
#include <vector>

// A `multi` element: a column of square lamp buttons, one per option, of which the chosen
// one is lit.
class XmlMulti final : public XmlComponentInterface, private juce::Button::Listener
{
public:
    XmlMulti();
    ~XmlMulti() override;

    void configure (const juce::XmlElement& element, juce::Component* parent) override;
    void handleMessage (const PMsg& message) override;
    [[nodiscard]] juce::Component* getComponent() override;

    [[nodiscard]] int getNumButtons() const noexcept { return (int) buttons.size(); }
    [[nodiscard]] PictureTextButton& getButton (int index) const { return *buttons[(size_t) index]; }

private:
    void buttonClicked (juce::Button* clicked) override;

    std::vector<ValueOption> options;
    std::vector<std::unique_ptr<PictureTextButton>> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlMulti)
};
