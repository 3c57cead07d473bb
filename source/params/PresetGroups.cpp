/*
 * Settles each key's preset groups as keys arrive in document order. It keeps a stack of the open
 * containers' texts for inheritance, plus two lookups: one from group to keys and one from key to
 * groups.
 */
#include "params/PresetGroups.h"

namespace
{
const juce::Identifier groupAttribute ("presetgroup");
const juce::String noGroupText ("none");
const juce::String allGroup ("all");
} // namespace

juce::String PresetGroups::addKey (const juce::String& key, const std::optional<juce::String>& ownText)
{
    // The element's own attribute wins even when it is empty; the text is inherited only when
    // there is no attribute.
    const auto text = ownText.has_value() ? *ownText : inheritedText();
    const auto groups = groupsOfText (text);
    for (const auto& group : groups)
        keysOfGroup[group].add (key);
    // A later element with the same key overwrites this entry, while keysOfGroup keeps the earlier
    // additions.
    groupsOfKey[key] = groups;
    return text;
}

void PresetGroups::leaveContainer()
{
    // An unmatched leave is ignored.
    if (! containerTexts.isEmpty())
        containerTexts.remove (containerTexts.size() - 1);
}

juce::StringArray PresetGroups::getKeysOfGroup (const juce::String& group) const
{
    const auto found = keysOfGroup.find (group);
    return found == keysOfGroup.end() ? juce::StringArray() : found->second;
}

juce::StringArray PresetGroups::getGroupsOfKey (const juce::String& key) const
{
    const auto found = groupsOfKey.find (key);
    if (found == groupsOfKey.end())
        return {};
    auto groups = found->second;
    groups.removeDuplicates (false);
    return groups;
}

std::optional<juce::String> PresetGroups::ownGroupText (const juce::XmlElement& element)
{
    if (! element.hasAttribute (groupAttribute.toString()))
        return std::nullopt;
    return element.getStringAttribute (groupAttribute);
}

juce::StringArray PresetGroups::groupsOfText (const juce::String& groupText)
{
    juce::StringArray groups;
    groups.addTokens (groupText, ",", {});
    groups.removeEmptyStrings (false);

    // "none" keeps a key out of every preset; anything else is also part of a full preset.
    if (groupText != noGroupText)
        groups.add (allGroup);
    return groups;
}

juce::String PresetGroups::inheritedText() const
{
    // The search runs from the innermost container outward, so a container whose settled text is
    // empty lets an outer container's text through.
    for (int i = containerTexts.size(); --i >= 0;)
        if (containerTexts[i].isNotEmpty())
            return containerTexts[i];
    return {};
}
