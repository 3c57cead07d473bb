#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class XmlComponentInterface;

// A layout aid over one element built from the GUI description document. While the shared
// designer mode is on, the overlay lies over its element, names it under the mouse, lets
// it be dragged to a new place and opens the "Properties" window for its size. Nothing a
// user does in the plug-in turns designer mode on.
class ComponentDesigner final : public juce::Component, private juce::Value::Listener
{
public:
    ComponentDesigner (juce::Component& element, XmlComponentInterface& owner);
    ~ComponentDesigner() override;

    // Refers to the store's shared designer mode once the element is configured.
    [[nodiscard]] juce::Value& getModeValue() noexcept { return designerMode; }

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    void valueChanged (juce::Value& value) override;

    juce::Value designerMode;
    bool hovered = false;
    bool dragging = false;
    juce::Point<int> dragStart;
    juce::Component& element;
    juce::Component* elementParent = nullptr;
    XmlComponentInterface& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentDesigner)
};
