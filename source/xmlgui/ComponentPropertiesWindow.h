#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class XmlComponentInterface;

// The designer's floating "Properties" window. There is at most one in the process; each
// press on an element's overlay gives it that element's properties. Closing it deletes it
// (and JUCE deletes a window still open when it shuts down).
class ComponentPropertiesWindow final : public juce::DocumentWindow, private juce::DeletedAtShutdown
{
public:
    // Finds or creates the window and gives it the element's properties.
    static ComponentPropertiesWindow& showFor (XmlComponentInterface& owner, juce::Component& element);

    // The open window, or null.
    [[nodiscard]] static ComponentPropertiesWindow* getInstance();

    // Deletes the open window, if any.
    static void close();

    ~ComponentPropertiesWindow() override;

    void closeButtonPressed() override;

private:
    ComponentPropertiesWindow();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ComponentPropertiesWindow)
};
