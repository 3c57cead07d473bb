#pragma once

#include "xmlgui/XmlComponentInterface.h"

// A read-only, word-wrapped text (`gui="textpane"`): the about text of the document's
// `content`, followed by the program's version and build information.
class XmlTextPane final : public juce::TextEditor, public XmlComponentInterface
{
public:
    XmlTextPane() = default;

    void configure (const juce::XmlElement& element, juce::Component* parent) override;

    // The text a `content` element shows: its lines trimmed, joined by line feeds.
    [[nodiscard]] static juce::String contentText (const juce::XmlElement& content);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlTextPane)
};
