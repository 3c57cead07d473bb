#pragma once

#include "support/PluginProperties.h"
#include "xmlgui/ToggleButtonVM.h"
#include "xmlgui/XmlComponentInterface.h"

#include <vector>

// One row of the settings editor: the setting's description, then its switch, which refers
// to the setting's value, so flipping it writes the setting and a change made elsewhere (the
// welcome screen's switch) moves it.
class VmBooleanPropertyComponent final : public juce::PropertyComponent
{
public:
    VmBooleanPropertyComponent (const juce::String& description, juce::Value& value);

    // The switch follows its value by itself.
    void refresh() override {}

    [[nodiscard]] ToggleButtonVM& getSwitch() noexcept { return toggle; }

    static constexpr int rowHeight = 14;

private:
    ToggleButtonVM toggle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VmBooleanPropertyComponent)
};

// The INFO panel's editor of the plug-in's yes/no settings: one switch row per setting, in
// the order the settings were registered.
class XmlPluginPropertiesEditor final : public XmlComponentInterface, public juce::Component
{
public:
    XmlPluginPropertiesEditor();
    ~XmlPluginPropertiesEditor() override;

    void configure (const juce::XmlElement& element, juce::Component* parent) override;
    void resized() override;

    [[nodiscard]] const std::vector<VmBooleanPropertyComponent*>& getRows() const noexcept { return rows; }
    [[nodiscard]] juce::PropertyPanel& getPanel() noexcept { return panel; }

private:
    // Declared first so that it outlives the rows whose switches refer to its values.
    PluginProperties::Share properties;
    juce::PropertyPanel panel;
    std::vector<VmBooleanPropertyComponent*> rows; // owned by the panel

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlPluginPropertiesEditor)
};
