/*
 * Builds the host slot table in two steps. readAutomationLists reserves one empty slot per `order`
 * entry and collects the hidden keys. addParameter, called once per parameter, then fills a
 * reserved slot or appends a new one. The lists must therefore be read before any parameter is
 * added.
 */
#include "params/HostSlotMap.h"

#include "params/XmlDecoder.h"

void HostSlotMap::clear()
{
    slots.clear();
    slotOfParameter.clear();
    orderList.clear();
    orderEntryUsed.clear();
    hiddenList.clear();
    slotCount = 0;
}

void HostSlotMap::readAutomationLists (const juce::XmlElement& automation)
{
    for (const auto* child : automation.getChildIterator())
    {
        const auto& tag = child->getTagName();
        if (tag.equalsIgnoreCase ("hidden"))
        {
            hiddenList.addArray (parseAutomationList (*child, false));
        }
        else if (tag.equalsIgnoreCase ("order"))
        {
            for (const auto& entry : parseAutomationList (*child, true))
            {
                // Reserving the slot now places the named parameters first, whatever their
                // document order.
                orderList.add (entry);
                orderEntryUsed.push_back (false);
                slots.emplace_back();
            }
        }
    }
}

void HostSlotMap::addParameter (int parameterNumber, const juce::String& key, const juce::String& hostName)
{
    if (hiddenList.contains (key))
    {
        slotOfParameter[parameterNumber] = noSlot;
        return;
    }

    int slot = noSlot;
    for (int j = 0; j < orderList.size(); ++j)
    {
        // The first unused entry with exactly this key wins. With order [a, a], two parameters
        // keyed "a" fill slots 0 and 1.
        if (! orderEntryUsed[(size_t) j] && orderList[j] == key)
        {
            slot = j;
            break;
        }
    }

    if (slot != noSlot)
    {
        slots[(size_t) slot] = { parameterNumber, hostName };
        orderEntryUsed[(size_t) slot] = true;
    }
    else
    {
        slot = (int) slots.size();
        slots.push_back ({ parameterNumber, hostName });
    }
    slotOfParameter[parameterNumber] = slot;
    // slotCount counts filled slots only; the range checks below use it rather than slots.size().
    ++slotCount;
}

juce::String HostSlotMap::findListError() const
{
    for (size_t j = 0; j < orderEntryUsed.size(); ++j)
        if (! orderEntryUsed[j])
            return "the automation order names \"" + orderList[(int) j] + "\", which is no parameter";
    return {};
}

int HostSlotMap::getParameterNumberOfSlot (int slot) const
{
    if (slot < 0 || slot >= slotCount)
        return -1;
    return slots[(size_t) slot].parameterNumber;
}

int HostSlotMap::getSlotOfParameter (int parameterNumber) const
{
    const auto found = slotOfParameter.find (parameterNumber);
    return found == slotOfParameter.end() ? noSlot : found->second;
}

juce::String HostSlotMap::getHostName (int slot) const
{
    if (slot < 0 || slot >= slotCount)
        return "Unknown";
    return slots[(size_t) slot].hostName;
}
