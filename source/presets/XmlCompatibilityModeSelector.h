#pragma once

#include "xmlgui/GenericPopup.h"
#include "xmlgui/XmlComponentInterface.h"

#include <memory>

// The options panel's choice of compatibility mode. Picking a mode applies its parameter
// ranges at once; the display also follows a mode set elsewhere (a restored project, the
// compatibility prompt). It never raises or answers the prompt's question.
class XmlCompatibilityModeSelector final : public XmlComponentInterface,
                                           private GenericPopup::Callback,
                                           private juce::Value::Listener
{
public:
    static constexpr juce::uint32 olderModeColour = 0xffff0000;
    static constexpr juce::uint32 latestModeColour = 0xff808080;

    XmlCompatibilityModeSelector();
    ~XmlCompatibilityModeSelector() override;

    void configure (const juce::XmlElement& element, juce::Component* parent) override;
    [[nodiscard]] juce::Component* getComponent() override { return popup.get(); }

    [[nodiscard]] GenericPopup* getPopup() const noexcept { return popup.get(); }
    [[nodiscard]] const juce::StringArray& getModeNames() const noexcept { return modeNames; }

private:
    void itemPicked (int mode) override;
    void valueChanged (juce::Value& value) override;

    std::unique_ptr<GenericPopup> popup;
    juce::StringArray modeNames;
    // Refers to the processor store's mode, so listening ends with this wrapper.
    juce::Value mode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlCompatibilityModeSelector)
};
