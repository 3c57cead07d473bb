#pragma once

#include "xmlgui/XmlComponentInterface.h"

// An invisible holder that places its elements over other panels (the layer tabs over both
// sample panels). It takes no clicks itself, so the panels below it stay usable.
class XmlTransparentPanel final : public juce::Component, public XmlComponentInterface
{
public:
    XmlTransparentPanel();

    void configure (const juce::XmlElement& element, juce::Component* parent) override;
    juce::Component* getComponent() override { return this; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlTransparentPanel)
};
