#pragma once

#include "xmlgui/XmlComponentInterface.h"

#include <vector>

// Connector lines drawn behind a panel's controls (`gui="line"`): each `line` child runs from
// its `from` point to its `to` point ("x,y"), in the element's `colour` and `linewidth`.
class XmlLine final : public XmlComponentInterface, public juce::Component
{
public:
    XmlLine() = default;

    void configure (const juce::XmlElement& element, juce::Component* parent) override;
    void paint (juce::Graphics& g) override;

    [[nodiscard]] const std::vector<juce::Line<float>>& getLines() const noexcept { return lines; }
    [[nodiscard]] juce::Colour getColour() const noexcept { return colour; }
    [[nodiscard]] float getLineWidth() const noexcept { return lineWidth; }

    // "x,y" as a point on pixel centres: a text without a comma gives y 0.
    [[nodiscard]] static juce::Point<float> parsePoint (const juce::String& text);

private:
    std::vector<juce::Line<float>> lines;
    float lineWidth = 1.0f;
    juce::Colour colour{ 0xff808080 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlLine)
};
