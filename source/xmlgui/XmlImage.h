#pragma once

#include "xmlgui/XmlComponentInterface.h"

// A named picture (`gui="image"`), such as a logo, taken from the image cache under the key
// the look-and-feel resources register it with. The element is always the picture's pixel
// size; a name nobody registered gives an empty element.
class XmlImage final : public juce::Component, public XmlComponentInterface
{
public:
    XmlImage() = default;

    void configure (const juce::XmlElement& element, juce::Component* parent) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    [[nodiscard]] juce::int64 getCacheKey() const noexcept { return cacheKey; }

private:
    [[nodiscard]] juce::Image getImage() const;

    juce::int64 cacheKey = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlImage)
};
