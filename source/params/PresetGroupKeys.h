#pragma once

#include "params/GuiDocument.h"
#include "params/PresetGroups.h"
#include "params/XmlDecoder.h"

// The preset groups of the GUI description document where no editor is open (the processor
// saving presets, the command-line tools): a walk of the document that settles the groups
// with the same rules the editor's store applies.
class PresetGroupKeys final : private XmlDecoderHandler
{
public:
    explicit PresetGroupKeys (const juce::String& documentText = getXmlConfiguration());

    // The keys a preset of the group saves, in document order; empty for an unknown group.
    [[nodiscard]] juce::StringArray getKeysOfGroup (const juce::String& group) const
    {
        return groups.getKeysOfGroup (group);
    }

    // The groups of a key; empty for an unknown key.
    [[nodiscard]] juce::StringArray getGroupsOfKey (const juce::String& key) const
    {
        return groups.getGroupsOfKey (key);
    }

private:
    void handleElement (const juce::XmlElement& element, const juce::String& key, int parameterNumber,
                        int pass) override;
    void endContainer (const juce::XmlElement& element, int pass) override;
    void handleKeyMap (const juce::XmlElement& element) override;
    void handleAutomation (const juce::XmlElement&) override {}
    void handleTour (const juce::XmlElement&) override {}

    PresetGroups groups;
};
