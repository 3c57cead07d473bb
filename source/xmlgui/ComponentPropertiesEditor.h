#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class XmlComponentInterface;

// The content of the designer's "Properties" window for one element: its name, size and
// position as text fields. A typed width or height resizes the element at once; the name
// and position are there to read (the position is changed by dragging the element).
class ComponentPropertiesEditor final : public juce::Component, private juce::Value::Listener
{
public:
    ComponentPropertiesEditor (XmlComponentInterface& owner, juce::Component& element);
    ~ComponentPropertiesEditor() override;

    [[nodiscard]] juce::PropertyPanel& getPanel() noexcept { return panel; }
    [[nodiscard]] juce::Component* getElement() const noexcept { return element.getComponent(); }
    [[nodiscard]] XmlComponentInterface& getOwner() const noexcept { return owner; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void valueChanged (juce::Value&) override;

    juce::Value name, width, height, x, y;
    juce::PropertyPanel panel;
    XmlComponentInterface& owner;
    // The window can outlive the editor whose element it shows.
    juce::Component::SafePointer<juce::Component> element;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentPropertiesEditor)
};
