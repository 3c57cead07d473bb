/*
 * Keeps the non-parameter entries as children of one XML element, looked up by tag without regard
 * to case, with one change flag per key and consumer in a hash map. Every method takes the one
 * lock. set, replaceAll and markAllChanged raise each consumer's flag for the touched keys and
 * bump the change counter, while merge raises none. takeChanged reads and clears one consumer's
 * flag.
 */
#include "params/NonParameterData.h"

namespace
{
juce::XmlElement* findChildIgnoringCase (juce::XmlElement& parent, const juce::String& tag)
{
    for (auto* child : parent.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            return child;
    return nullptr;
}

// Key "sample" and consumer 2 give the flag name "sample--2".
juce::String flagName (const juce::String& key, int consumer) { return key + "--" + juce::String (consumer); }
} // namespace

std::unique_ptr<juce::XmlElement> NonParameterData::getAllCopy() const
{
    const juce::ScopedLock sl (lock);
    return std::make_unique<juce::XmlElement> (entries);
}

std::unique_ptr<juce::XmlElement> NonParameterData::getCopy (const juce::String& key) const
{
    const juce::ScopedLock sl (lock);
    for (const auto* child : entries.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (key))
            return std::make_unique<juce::XmlElement> (*child);
    return nullptr;
}

void NonParameterData::set (const juce::XmlElement& entry)
{
    const juce::ScopedLock sl (lock);
    auto copy = std::make_unique<juce::XmlElement> (entry);

    // Replacing in place keeps the entry's position among the children.
    if (auto* existing = findChildIgnoringCase (entries, entry.getTagName()))
        entries.replaceChildElement (existing, copy.release());
    else
        entries.addChildElement (copy.release());

    raiseFlagsLocked (entry.getTagName());
}

void NonParameterData::replaceAll (const juce::XmlElement& data)
{
    {
        const juce::ScopedLock sl (lock);
        // Copying the entries onto themselves would delete the source while reading it, so that
        // case only marks everything changed.
        if (&data != &entries)
        {
            entries.removeAllAttributes();
            entries.deleteAllChildElements();
            entries.setTagName (data.getTagName());

            for (int i = 0; i < data.getNumAttributes(); ++i)
                entries.setAttribute (data.getAttributeName (i), data.getAttributeValue (i));
            for (const auto* child : data.getChildIterator())
                entries.addChildElement (new juce::XmlElement (*child));
        }
    }
    // Raises flags for every entry now present, each one for all consumers.
    markAllChanged();
}

void NonParameterData::merge (const juce::XmlElement& data)
{
    const juce::ScopedLock sl (lock);
    for (const auto* entry : data.getChildIterator())
    {
        if (entry->isTextElement())
            continue;
        // Unlike set, an existing entry is removed and its copy is appended at the end, and no
        // flag is raised.
        if (auto* existing = findChildIgnoringCase (entries, entry->getTagName()))
            entries.removeChildElement (existing, true);
        entries.addChildElement (new juce::XmlElement (*entry));
    }
}

bool NonParameterData::takeChanged (const juce::String& key, int consumer)
{
    const juce::ScopedLock sl (lock);
    const auto name = flagName (key, consumer);
    const bool wasSet = changed[name] != 0; // a missing flag reads as 0
    changed.set (name, 0);
    return wasSet;
}

void NonParameterData::markAllChanged()
{
    const juce::ScopedLock sl (lock);
    for (const auto* child : entries.getChildIterator())
        if (! child->isTextElement())
            raiseFlagsLocked (child->getTagName());
}

void NonParameterData::raiseFlagsLocked (const juce::String& key)
{
    for (int consumer = 0; consumer < consumerCount; ++consumer)
        changed.set (flagName (key, consumer), 1);
    // The acq_rel increment pairs with the acquire load in getChangeCount.
    changeCount.fetch_add (1, std::memory_order_acq_rel);
}
