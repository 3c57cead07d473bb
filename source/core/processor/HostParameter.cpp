/*
 * Forwards each host call to the store under the slot number given at construction. The store does
 * all the work: value, default, name and text conversion.
 */
#include "core/processor/HostParameter.h"

#include "params/ProcessorParameterStore.h"

// The base class takes the store's name of the slot once, here; `getName` asks the store again on
// every call.
HostParameter::HostParameter (ProcessorParameterStore& parameterStore, int slotIndex, const juce::String& parameterID)
    : juce::AudioProcessorParameterWithID (juce::ParameterID (parameterID), parameterStore.getParameterName (slotIndex))
    , store (parameterStore)
    , slot (slotIndex)
{
}

float HostParameter::getValue() const { return store.getParameter (slot); }

void HostParameter::setValue (float newValue) { store.setParameter (slot, newValue); }

float HostParameter::getDefaultValue() const { return store.getParameterDefaultValue (slot); }

juce::String HostParameter::getName (int maximumStringLength) const
{
    return store.getParameterName (slot).substring (0, maximumStringLength);
}

juce::String HostParameter::getText (float normalised, int maximumStringLength) const
{
    const auto text = store.getParameterText (slot, normalised);
    // A limit of zero or less gives the full text rather than an empty string.
    return maximumStringLength > 0 ? text.substring (0, maximumStringLength) : text;
}

float HostParameter::getValueForText (const juce::String& text) const
{
    // The slot goes along with the text, so the store parses it with that slot's own units and
    // option labels.
    return store.getParameterValueForText (slot, text);
}
