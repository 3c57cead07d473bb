#include "editor/XmlPluginPropertiesEditor.h"

VmBooleanPropertyComponent::VmBooleanPropertyComponent (const juce::String& description, juce::Value& value)
    : juce::PropertyComponent (description, rowHeight)
    , toggle (description)
{
    toggle.setClickingTogglesState (true);
    toggle.follow (value);
    addAndMakeVisible (toggle);
}

XmlPluginPropertiesEditor::XmlPluginPropertiesEditor()
{
    component = this;

    juce::Array<juce::PropertyComponent*> made;
    for (const auto& property : properties.get().getProperties())
    {
        if (! property->value.getValue().isBool())
            continue;
        auto* row = new VmBooleanPropertyComponent (property->description, property->value);
        rows.push_back (row);
        made.add (row);
    }
    panel.addProperties (made, 0);
    // A faint band behind each row keeps the rows apart without lighting up the dark panel.
    for (auto* row : rows)
    {
        row->setColour (juce::PropertyComponent::backgroundColourId, juce::Colour (0x1effffff));
        row->setColour (juce::PropertyComponent::labelTextColourId, juce::Colour (0xffd3d3d3));
    }
    addAndMakeVisible (panel);
}

XmlPluginPropertiesEditor::~XmlPluginPropertiesEditor()
{
    // The rows' switches must stop referring to the settings before the share is given back.
    rows.clear();
    panel.clear();
}

void XmlPluginPropertiesEditor::configure (const juce::XmlElement& element, juce::Component* parent)
{
    configureCommon (this, element);
    setVisible (true);
    if (parent != nullptr)
        parent->addAndMakeVisible (this);
    resized();
}

void XmlPluginPropertiesEditor::resized() { panel.setBounds (getLocalBounds()); }
