/*
 * Reads connector lines, their colour and width from the element's children and paints them behind
 * the parent's other controls, ignoring the mouse.
 */
#include "xmlgui/XmlLine.h"

// For example "10,20" gives (10.5, 20.5); "10" gives x 10 and y 0, which becomes (10.5, 0.5).
juce::Point<float> XmlLine::parsePoint (const juce::String& text)
{
    // Half a pixel moves 1-pixel lines onto pixel centres, so they draw sharp.
    const auto x = text.upToFirstOccurrenceOf (",", false, false).getFloatValue();
    const auto y = text.fromFirstOccurrenceOf (",", false, false).getFloatValue();
    return { x + 0.5f, y + 0.5f };
}

void XmlLine::configure (const juce::XmlElement& element, juce::Component* parent)
{
    configureCommon (this, element);

    for (const auto* child : element.getChildIterator())
    {
        const auto& tag = child->getTagName();
        // A colour name that is not recognised falls back to grey; a `linewidth` that is no number
        // gives width 0.
        if (tag.equalsIgnoreCase ("line"))
            lines.emplace_back (parsePoint (child->getStringAttribute ("from")),
                                parsePoint (child->getStringAttribute ("to")));
        else if (tag.equalsIgnoreCase ("colour"))
            colour = juce::Colours::findColourForName (child->getAllSubText().trim(), juce::Colour (0xff808080));
        else if (tag.equalsIgnoreCase ("linewidth"))
            lineWidth = child->getAllSubText().getFloatValue();
    }

    // Decoration only: clicks go to whatever lies behind or in front.
    setInterceptsMouseClicks (false, false);
    setVisible (true);
    if (parent != nullptr)
    {
        parent->addAndMakeVisible (this);
        // Moves behind the siblings already added; siblings added later land in front anyway.
        toBack();
    }
}

void XmlLine::paint (juce::Graphics& g)
{
    g.setColour (colour);
    for (const auto& line : lines)
        g.drawLine (line, lineWidth);
}
