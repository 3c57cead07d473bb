#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <optional>

// The preset groups of the keys of the GUI description document: which keys a preset of
// each group saves. Fed in document order by a walk (the editor's store, or a walk of its
// own where no editor exists), so that the inheritance through containers is settled as
// the keys arrive.
//
// A key's group text is its element's own `presetgroup` attribute (even an empty one) or,
// without one, that of the nearest open container whose text is not empty. Every part of
// the text between commas names a group, and every key whose text is not exactly "none"
// also belongs to "all".
class PresetGroups final
{
public:
    // Settles and records the groups of a key. `ownText` is the element's own attribute,
    // none when it has no such attribute; key-map entries pass their attribute or none and
    // are never inside a container. Returns the settled group text.
    juce::String addKey (const juce::String& key, const std::optional<juce::String>& ownText);

    // A container's settled text holds for its children until the container ends.
    void enterContainer (const juce::String& settledText) { containerTexts.add (settledText); }
    void leaveContainer();

    // The keys a preset of the group saves, in the order they were added; empty for an
    // unknown group. A key may be listed more than once (its text named "all", or a later
    // element took the key over), which does no harm to a membership test.
    [[nodiscard]] juce::StringArray getKeysOfGroup (const juce::String& group) const;

    // The groups a key was last settled into; empty for an unknown key.
    [[nodiscard]] juce::StringArray getGroupsOfKey (const juce::String& key) const;

    // The element's own `presetgroup` attribute, or none.
    [[nodiscard]] static std::optional<juce::String> ownGroupText (const juce::XmlElement& element);

    // The groups one group text names.
    [[nodiscard]] static juce::StringArray groupsOfText (const juce::String& groupText);

private:
    [[nodiscard]] juce::String inheritedText() const;

    juce::StringArray containerTexts;
    std::map<juce::String, juce::StringArray> keysOfGroup;
    std::map<juce::String, juce::StringArray> groupsOfKey;
};
