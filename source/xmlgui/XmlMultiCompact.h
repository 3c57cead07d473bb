#pragma once

#include "params/ValueText.h"
#include "xmlgui/PictureTextButton.h"
#include "xmlgui/StatusLamps.h"
#include "xmlgui/XmlComponentInterface.h"

#include <vector>

// A `multicompact` element: one button that steps through the options, under a column of
// lamps naming them with the chosen one lit.
class XmlMultiCompact final : public XmlComponentInterface, private juce::Button::Listener
{
public:
    XmlMultiCompact();
    ~XmlMultiCompact() override;

    void configure (const juce::XmlElement& element, juce::Component* parent) override;
    void handleMessage (const PMsg& message) override;
    void addBinding (const juce::String& role, int sourceKeyIndex) override;
    [[nodiscard]] juce::Component* getComponent() override { return &button; }

    [[nodiscard]] PictureTextButton& getButton() noexcept { return button; }
    [[nodiscard]] StatusLamps& getLamps() noexcept { return lamps; }
    [[nodiscard]] int getCurrent() const noexcept { return current; }

private:
    void buttonClicked (juce::Button*) override;

    PictureTextButton button;
    StatusLamps lamps;
    int visible2Source;
    int current = 0;
    std::vector<ValueOption> options;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlMultiCompact)
};
