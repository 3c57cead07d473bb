#pragma once

#include "xmlgui/XmlComponentInterface.h"

#include <memory>

class PresetConverter;
class PresetMenu;

// The wrapper of a `presets` element: a preset manager floating over the editor, hidden until
// a bound key shows it. Messages on its `next` and `prev` bindings step through the presets;
// the text "refresh" rescans the user tree; any other float shows (above half) or hides it.
class XmlPresetMenu final : public XmlComponentInterface
{
public:
    XmlPresetMenu();
    ~XmlPresetMenu() override;

    void configure (const juce::XmlElement& element, juce::Component* parent) override;
    void addBinding (const juce::String& role, int sourceKeyIndex) override;
    void handleMessage (const PMsg& message) override;
    juce::Component* getComponent() override;

    [[nodiscard]] PresetMenu* getMenu() const noexcept { return menu.get(); }
    [[nodiscard]] int getNextKeyIndex() const noexcept { return nextKeyIndex; }
    [[nodiscard]] int getPrevKeyIndex() const noexcept { return prevKeyIndex; }
    [[nodiscard]] PresetConverter* getConverter() const noexcept { return converter.get(); }

private:
    int nextKeyIndex = -1;
    int prevKeyIndex = -1;
    std::unique_ptr<PresetConverter> converter;
    std::unique_ptr<PresetMenu> menu;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlPresetMenu)
};
