/*
 * Walks the document once and feeds each keyed element and each key-map entry to a PresetGroups in
 * document order. Containers are pushed on entry and popped on exit.
 */
#include "params/PresetGroupKeys.h"

namespace
{
bool isContainer (const juce::XmlElement& element) { return element.getTagName().equalsIgnoreCase ("container"); }
} // namespace

PresetGroupKeys::PresetGroupKeys (const juce::String& documentText)
{
    XmlDecoder decoder (*this);
    decoder.walk (documentText, 0);
}

void PresetGroupKeys::handleElement (const juce::XmlElement& element, const juce::String& key, int, int)
{
    const auto text = groups.addKey (key, PresetGroups::ownGroupText (element));
    // Pushes the settled text, so a container with no attribute of its own passes its inherited
    // text on to its children.
    if (isContainer (element))
        groups.enterContainer (text);
}

void PresetGroupKeys::endContainer (const juce::XmlElement& element, int)
{
    // Only containers were pushed, so only containers pop.
    if (isContainer (element))
        groups.leaveContainer();
}

void PresetGroupKeys::handleKeyMap (const juce::XmlElement& element)
{
    for (const auto* entry : element.getChildIterator())
        if (! entry->isTextElement())
            groups.addKey (entry->getStringAttribute ("name"), PresetGroups::ownGroupText (*entry));
}
