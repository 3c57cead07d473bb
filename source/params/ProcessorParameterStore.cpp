/*
 * Builds the processor's parameters from the GUI description document and then serves them. Host
 * slots map to parameter numbers, and values convert to and from normalised positions and text
 * through each parameter's metadata. Ramps advance once per block, and saved state is applied. A
 * build either completes or ends in resetBuild, so a rejected document leaves nothing half built.
 * Defaults stay at 0 after a build until copyValuesToDefaults runs.
 */
#include "params/ProcessorParameterStore.h"

#include "support/PluginLogs.h"
#include "support/XmlParsing.h"

#include <cmath>

namespace
{
// Saved state may use either spelling of the tag, in any case.
bool isFloatTag (const juce::String& tag)
{
    return tag.equalsIgnoreCase ("float") || tag.equalsIgnoreCase ("Parameters");
}
bool isDataTag (const juce::String& tag)
{
    return tag.equalsIgnoreCase ("data") || tag.equalsIgnoreCase ("NonParameterData");
}
} // namespace

//==============================================================================
ProcessorParameterStore::ProcessorParameterStore()
{
    resetBuild();
    logDebug ("ProcessorParameterStore", "ProcessorParameterStore() constructor");
}

// Emplacing the lock blocks until this thread holds the message thread's lock. Only the members
// declared after the lock are destroyed while it is still held.
ProcessorParameterStore::~ProcessorParameterStore()
{
    // As JUCE's own plug-in wrappers do on Linux, where a host may destroy the plug-in on
    // another thread than the one delivering its messages. Without a message manager (after
    // JUCE has shut down) there is nothing to race with, and no lock to wait for.
    if (juce::MessageManager::getInstanceWithoutCreating() != nullptr)
        destructionLock.emplace();
}

void ProcessorParameterStore::resetBuild()
{
    // Ramps and metadata are cleared too, so no slot keeps anything from an earlier document.
    for (size_t i = 0; i < (size_t) capacity; ++i)
    {
        values[i].store (0.0f);
        defaults[i] = 0.0f;
        maximum[i].store (0.0f);
        minimum[i].store (0.0f);
        skew[i].store (0.0f);
        ramps[i].snapTo (0.0f);
        metadata[i] = {};
    }
    keys.clear();
    parameters.clear();
    slots.clear();
    buildError.clear();
}

//=== building ==================================================================
bool ProcessorParameterStore::buildFromDocument (const juce::String& documentText)
{
    // The parsed tree lives until the end of this full expression, so the pointer stays valid for
    // the whole build.
    return buildFromDocument (parseXmlSafely (documentText).get());
}

bool ProcessorParameterStore::buildFromDocument (const juce::XmlElement* root)
{
    resetBuild();

    XmlDecoder decoder (*this);
    if (root != nullptr)
        decoder.walk (*root, 0);
    // The checks run in order and the first failure wins: parse failure first, then too many
    // parameters, whose message replaces any error set during the walk. The slot lists are
    // consulted only when nothing else has failed.
    if (root == nullptr)
        buildError = "the document does not parse";
    else if (decoder.getParameterCount() > capacity)
        buildError = "the document defines " + juce::String (decoder.getParameterCount()) + " parameters; at most "
                     + juce::String (capacity) + " fit";

    if (buildError.isEmpty())
        buildError = slots.findListError();

    if (buildError.isNotEmpty())
    {
        logError ("buildFromDocument", "GUI document rejected: " + buildError);
        // Resetting again ensures that a rejected document leaves no partly built parameters
        // behind.
        resetBuild();
        return false;
    }
    return true;
}

void ProcessorParameterStore::copyValuesToDefaults()
{
    // createParameter writes the values but not the defaults, so the defaults read as 0 until this
    // runs.
    for (size_t i = 0; i < (size_t) capacity; ++i)
        defaults[i] = values[i].load (std::memory_order_relaxed);
}

void ProcessorParameterStore::handleElement (const juce::XmlElement& element, const juce::String& key,
                                             int parameterNumber, int)
{
    // Only parameter elements build anything, and once an error is set the walk continues without
    // adding any more parameters.
    if (! element.getTagName().equalsIgnoreCase ("parameter") || buildError.isNotEmpty())
        return;

    // The parameter number indexes the fixed-size arrays directly.
    if (parameterNumber >= capacity)
    {
        buildError = "more than " + juce::String (capacity) + " parameters";
        return;
    }
    createParameter (element, key, parameterNumber);
}

void ProcessorParameterStore::createParameter (const juce::XmlElement& element, const juce::String& key, int n)
{
    const auto i = (size_t) n;
    // Keys grow in walk order; getKey and getParameterNumber treat a key's index as its parameter
    // number.
    keys.add (key);

    metadata[i] = ParameterMetadata::fromElement (element);
    const auto& m = metadata[i];
    maximum[i].store (m.maximum);
    minimum[i].store (m.minimum);
    values[i].store (m.defaultValue);
    skew[i].store (m.skew);
    // The ramp starts on the default, so the first block does not glide up from 0.
    ramps[i].snapTo (m.defaultValue);
    parameters[n] = std::make_unique<FloatParameter> (values[i]);

    slots.addParameter (n, key, m.hostName);
}

void ProcessorParameterStore::handleAutomation (const juce::XmlElement& element)
{
    slots.readAutomationLists (element);
}

//=== host view =================================================================
Parameter* ProcessorParameterStore::getParameterObject (int n) const
{
    // A number that was never built finds nothing and gives null.
    const auto found = parameters.find (n);
    return found == parameters.end() ? nullptr : found->second.get();
}

juce::String ProcessorParameterStore::getParameterName (int slot) const { return slots.getHostName (slot); }

float ProcessorParameterStore::getParameter (int slot) const
{
    // A negative number means the slot has no parameter, and such a slot reads as 0.
    const auto n = getParameterNumberOfSlot (slot);
    if (n < 0)
        return 0.0f;
    // The result is clamped because toNormalised does not clamp: with a range of 0..10, a value of
    // 12 gives 1.2, which is reported as 1.
    return juce::jlimit (0.0f, 1.0f, toNormalised (n, getValue (n)));
}

void ProcessorParameterStore::setParameter (int slot, float normalised)
{
    const auto n = getParameterNumberOfSlot (slot);
    // Non-finite input, and a non-finite result from the conversion, leave the value unchanged.
    if (n < 0 || ! std::isfinite (normalised))
        return;

    const auto value = fromNormalised (n, normalised);
    if (std::isfinite (value))
        setValue (n, value);
}

juce::String ProcessorParameterStore::getParameterText (int slot) const
{
    const auto n = getParameterNumberOfSlot (slot);
    return n < 0 ? juce::String() : getValueText (n, getValue (n));
}

juce::String ProcessorParameterStore::getParameterText (int slot, float normalised) const
{
    const auto n = getParameterNumberOfSlot (slot);
    if (n < 0 || ! std::isfinite (normalised))
        return {};
    return getValueText (n, fromNormalised (n, juce::jlimit (0.0f, 1.0f, normalised)));
}

float ProcessorParameterStore::getParameterValueForText (int slot, const juce::String& text) const
{
    const auto n = getParameterNumberOfSlot (slot);
    if (n < 0)
        return 0.0f;
    // Text that names no value falls back to the current position, so the host sees no change.
    if (const auto value = getValueForText (n, text))
        return juce::jlimit (0.0f, 1.0f, toNormalised (n, *value));
    return getParameter (slot);
}

juce::String ProcessorParameterStore::getValueText (int n, float value) const
{
    return ValueText::toText (getDisplay (n), value);
}

std::optional<float> ProcessorParameterStore::getValueForText (int n, const juce::String& text) const
{
    const auto value = ValueText::fromText (getDisplay (n), text, getValue (n));
    if (! value)
        return std::nullopt;
    const auto lo = getMinimum (n);
    const auto hi = getMaximum (n);
    // min and max put the live ends in order, so jlimit never gets a lower bound above the upper
    // one, even when setMinimum and setMaximum left the range upside down.
    return (float) juce::jlimit ((double) std::min (lo, hi), (double) std::max (lo, hi), *value);
}

float ProcessorParameterStore::getParameterDefaultValue (int slot) const
{
    const auto n = getParameterNumberOfSlot (slot);
    if (n < 0)
        return 0.0f;
    return toNormalised (n, getDefault (n));
}

//=== ramps =====================================================================
void ProcessorParameterStore::prepareBlock (int numSamples) noexcept
{
    blockSize = numSamples;
    // blockCounter rises once per call and is passed with blockSize to every ramp read until the
    // next call.
    ++blockCounter;
    // Every ramp starts its block here, read by a voice or not: a value changed while nothing
    // sounds (a preset chosen between notes) has arrived by the next block, so the next note
    // starts on it instead of gliding in from the values of the last note.
    for (size_t i = 0; i < (size_t) capacity; ++i)
        (void) ramps[i].valueAt (0, values[i].load (std::memory_order_relaxed), blockSize, blockCounter);
}

void ProcessorParameterStore::snapRampsToValues() noexcept
{
    for (size_t i = 0; i < (size_t) capacity; ++i)
        ramps[i].snapTo (values[i].load (std::memory_order_relaxed));
}

//=== non-parameter data ========================================================
std::unique_ptr<juce::XmlElement> ProcessorParameterStore::getAllNonParameterDataCopy() const
{
    logDebug ("getAllNonParameterDataCopy", "getAllNonParameterData()");
    return nonParameterData.getAllCopy();
}

//=== state =====================================================================
void ProcessorParameterStore::setStateInformationFromXml (const juce::XmlElement* xml, bool mergeData,
                                                          bool applyCompatibility)
{
    // A null document still sets the flags below and marks all data changed, whereas a wrong root
    // tag returns before reaching them.
    if (xml == nullptr)
    {
        logError ("setStateInformationFromXml", "called with null pointer");
    }
    else
    {
        if (! xml->getTagName().equalsIgnoreCase ("VELLMARK"))
        {
            logError ("setStateInformationFromXml", "Invalid XML; VELLMARK tag not found");
            return;
        }

        for (const auto* child : xml->getChildIterator())
        {
            const auto& tag = child->getTagName();
            if (isFloatTag (tag))
            {
                // Keys missing from the element leave their parameters as they are; each key that
                // is found goes through its parameter's own string setter.
                for (int n = 0; n < keys.size(); ++n)
                    if (child->hasAttribute (keys[n]))
                        if (auto* parameter = getParameterObject (n))
                            parameter->setFromString (child->getStringAttribute (keys[n]));
            }
            else if (isDataTag (tag))
            {
                if (mergeData)
                {
                    nonParameterData.merge (*child);
                }
                else
                {
                    logDebug ("setAllNonParameterData", "called");
                    nonParameterData.replaceAll (*child);
                }
            }
            else if (tag.equalsIgnoreCase ("info") && applyCompatibility)
            {
                applyCompatibilityFromInfo (*child);
            }
        }
    }

    // These flags are set only after every child has been applied.
    stateDataReplaced = true;
    stateApplied = true;
    markAllDataChanged();
}

void ProcessorParameterStore::applyCompatibilityFromInfo (const juce::XmlElement& info)
{
    // Without a translator, the built-in latest mode is the ceiling.
    const auto latest = translator != nullptr ? translator->getLatestCompatibilityMode()
                                              : CompatibilityTranslator::latestCompatibilityMode;
    // A missing attribute reads as mode 1, and anything outside 1..latest becomes latest: if
    // latest is 3, both 0 and 7 give 3.
    auto mode = info.getIntAttribute ("compatibilitymode", 1);
    if (mode < 1 || mode > latest)
        mode = latest;

    // The mode is stored before the translator applies it, and isLatestCompatibilityMode is
    // updated after.
    setCompatibilityMode (mode);
    if (translator != nullptr)
        translator->applyCompatibilityMode (mode, *this);
    isLatestCompatibilityMode = (mode == latest);
}
