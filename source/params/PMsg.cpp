#include "params/PMsg.h"

bool PMsg::getFileAndBackup (juce::String&, juce::String&) const { return false; }

juce::String PMsgXmlElement::getText() const { return element != nullptr ? element->getAllSubText() : juce::String(); }

bool PMsgXmlElement::getFileAndBackup (juce::String& file, juce::String& backup) const
{
    if (element == nullptr)
        return false;

    // Two forms of a sample entry: the paths as attributes of the entry itself, or on its
    // first <file> child as `name` and `backup_name`.
    if (element->hasAttribute ("file"))
    {
        file = element->getStringAttribute ("file");
        backup = element->getStringAttribute ("backup_file");
        return true;
    }

    const juce::XmlElement* fileChild = nullptr;
    for (const auto* child : element->getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("file"))
        {
            fileChild = child;
            break;
        }

    file = fileChild != nullptr ? fileChild->getStringAttribute ("name") : juce::String();
    backup = fileChild != nullptr ? fileChild->getStringAttribute ("backup_name") : juce::String();
    return true;
}
