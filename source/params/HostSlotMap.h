#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

// Which parameter the host sees in which slot, and by what name. The document's automation
// `order` list places the parameters it names first, in its order; the rest follow in
// document order; those on its `hidden` list get no slot at all.
class HostSlotMap
{
public:
    static constexpr int noSlot = -1;

    void clear();

    // The document's `automation` element: its `order` and `hidden` lists.
    void readAutomationLists (const juce::XmlElement& automation);

    // Gives the parameter its slot, or none when it is hidden.
    void addParameter (int parameterNumber, const juce::String& key, const juce::String& hostName);

    // The reason the lists do not fit the parameters (an `order` entry naming no parameter);
    // empty when they fit.
    [[nodiscard]] juce::String findListError() const;

    [[nodiscard]] int getNumSlots() const noexcept { return slotCount; }
    [[nodiscard]] int getParameterNumberOfSlot (int slot) const;
    [[nodiscard]] int getSlotOfParameter (int parameterNumber) const;
    // "Unknown" for no slot.
    [[nodiscard]] juce::String getHostName (int slot) const;

private:
    struct Slot
    {
        int parameterNumber = -1;
        juce::String hostName;
    };

    std::vector<Slot> slots;
    std::map<int, int> slotOfParameter;
    juce::StringArray orderList;
    std::vector<bool> orderEntryUsed;
    juce::StringArray hiddenList;
    int slotCount = 0;
};
