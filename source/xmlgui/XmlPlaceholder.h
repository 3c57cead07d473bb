#pragma once

#include "xmlgui/XmlComponentInterface.h"

// Stands in for an element whose widget is not built yet: it takes its place and size in
// the layout (and holds nested elements) but draws nothing and takes no clicks.
class XmlPlaceholder final : public juce::Component, public XmlComponentInterface
{
public:
    XmlPlaceholder() = default;

    void configure (const juce::XmlElement& element, juce::Component* parent) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlPlaceholder)
};
