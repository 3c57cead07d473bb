#pragma once

#include "params/CompatibilityModeValue.h"
#include "params/CompatibilityTranslator.h"
#include "params/HostSlotMap.h"
#include "params/NonParameterData.h"
#include "params/Parameter.h"
#include "params/ParameterMetadata.h"
#include "params/ParameterNumbers.h"
#include "params/SmoothingRamp.h"
#include "params/ValueText.h"
#include "params/XmlDecoder.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

struct PresetStoreList;

// The processor's single source of truth: 41 parameter values in real units with their
// ramps, the host's view of them, the non-parameter data with its change flags, the
// compatibility mode and a few live values the engine writes for the editor. The document's
// metadata, the host's slots, the non-parameter data and the mode are each kept by a class of
// their own; this one holds the values and answers for all of them.
class ProcessorParameterStore final : public XmlDecoderHandler, public ParameterRanges
{
public:
    static constexpr int capacity = Param::count;
    static constexpr int consumerCount = NonParameterData::consumerCount;

    ProcessorParameterStore();
    ~ProcessorParameterStore() override;

    ProcessorParameterStore (const ProcessorParameterStore&) = delete;
    ProcessorParameterStore& operator= (const ProcessorParameterStore&) = delete;

    //=== building (pass 0 of the document walk) ==============================================
    // Walks the document and builds the parameters. A document that does not parse, holds
    // more than `capacity` parameters or whose `order` list names no parameter is rejected:
    // the reason is logged, nothing is built and false is returned.
    bool buildFromDocument (const juce::String& documentText);
    // The same over a parsed document (null: it did not parse).
    bool buildFromDocument (const juce::XmlElement* root);
    void copyValuesToDefaults();

    void handleElement (const juce::XmlElement& element, const juce::String& key, int parameterNumber,
                        int pass) override;
    void endContainer (const juce::XmlElement&, int) override {}
    void handleKeyMap (const juce::XmlElement&) override {}
    void handleAutomation (const juce::XmlElement& element) override;
    void handleTour (const juce::XmlElement&) override {}

    //=== host view ============================================================================
    [[nodiscard]] int getNumParameters() const noexcept { return slots.getNumSlots(); }
    [[nodiscard]] juce::String getParameterName (int slot) const;
    [[nodiscard]] float getParameter (int slot) const;
    void setParameter (int slot, float normalised);
    [[nodiscard]] float getParameterDefaultValue (int slot) const;
    // The slot's value at a normalised position as the editor shows it (units, dB, notes,
    // option labels); the current value without a position. Empty for no slot.
    [[nodiscard]] juce::String getParameterText (int slot) const;
    [[nodiscard]] juce::String getParameterText (int slot, float normalised) const;
    // The normalised position of a typed text, read with the editor's rules and limited to the
    // range; the current position when the text names no value.
    [[nodiscard]] float getParameterValueForText (int slot, const juce::String& text) const;
    [[nodiscard]] int getParameterNumberOfSlot (int slot) const { return slots.getParameterNumberOfSlot (slot); }
    [[nodiscard]] int getSlotOfParameter (int parameterNumber) const
    {
        return slots.getSlotOfParameter (parameterNumber);
    }

    //=== values, by parameter number ==========================================================
    [[nodiscard]] int getNumBuiltParameters() const noexcept override { return (int) keys.size(); }
    [[nodiscard]] float getValue (int n) const noexcept { return values[(size_t) n].load (std::memory_order_relaxed); }
    void setValue (int n, float v) noexcept { values[(size_t) n].store (v, std::memory_order_relaxed); }
    [[nodiscard]] float getDefault (int n) const noexcept { return defaults[(size_t) n]; }
    [[nodiscard]] float getMinimum (int n) const noexcept
    {
        return minimum[(size_t) n].load (std::memory_order_relaxed);
    }
    [[nodiscard]] float getMaximum (int n) const noexcept
    {
        return maximum[(size_t) n].load (std::memory_order_relaxed);
    }
    [[nodiscard]] float getSkew (int n) const noexcept { return skew[(size_t) n].load (std::memory_order_relaxed); }
    void setMinimum (int n, float v) noexcept override { minimum[(size_t) n].store (v, std::memory_order_relaxed); }
    void setMaximum (int n, float v) noexcept override { maximum[(size_t) n].store (v, std::memory_order_relaxed); }
    void setSkew (int n, float v) noexcept override { skew[(size_t) n].store (v, std::memory_order_relaxed); }
    [[nodiscard]] const juce::String& getKey (int n) const { return keys.getReference (n); }
    [[nodiscard]] const juce::StringArray& getKeys() const noexcept { return keys; }
    [[nodiscard]] int getParameterNumber (const juce::String& key) const { return keys.indexOf (key); }
    [[nodiscard]] Parameter* getParameterObject (int n) const;

    // What the document says of a parameter: its range, default, skew and display. The live
    // range may differ, in an older compatibility mode.
    [[nodiscard]] const ParameterMetadata& getMetadata (int n) const { return metadata[(size_t) n]; }
    // How a parameter's value reads as text, from its document element.
    [[nodiscard]] const ValueDisplay& getDisplay (int n) const { return metadata[(size_t) n].display; }
    [[nodiscard]] juce::String getValueText (int n, float value) const;
    // The value a typed text names, limited to the range; nothing when it names none.
    [[nodiscard]] std::optional<float> getValueForText (int n, const juce::String& text) const;

    // Value to normalised position in the live range, p = ((v - lo) / (hi - lo)) ^ skew, not
    // clamped; 0 where there is none.
    [[nodiscard]] float toNormalised (int n, float value) const noexcept
    {
        return ParameterMetadata::toNormalised (value, getMinimum (n), getMaximum (n), getSkew (n));
    }
    // Normalised position to value.
    [[nodiscard]] float fromNormalised (int n, float normalised) const noexcept
    {
        return ParameterMetadata::fromNormalised (normalised, getMinimum (n), getMaximum (n), getSkew (n));
    }

    //=== per-block ramps of the live voices (audio thread) ==================================
    void prepareBlock (int numSamples) noexcept;
    [[nodiscard]] float getRampedValue (int n, int sampleIndex) noexcept
    {
        return ramps[(size_t) n].valueAt (sampleIndex, getValue (n), blockSize, blockCounter);
    }
    // This block's glide of a parameter, for a reader that takes the whole block at once.
    [[nodiscard]] SmoothingRamp::Segment getRampSegment (int n) noexcept
    {
        return ramps[(size_t) n].segmentFor (getValue (n), blockSize, blockCounter);
    }
    [[nodiscard]] int getBlockSize() const noexcept { return blockSize; }
    void snapRampsToValues() noexcept;

    //=== live values shared with the editor ==================================================
    std::atomic<bool> noteTriggered{ false };
    std::atomic<float> outputLevel{ 0.0f };
    std::atomic<int> levelHeld{ 1 };
    std::atomic<float> tempo{ 120.0f };

    //=== non-parameter data ==================================================================
    [[nodiscard]] std::unique_ptr<juce::XmlElement> getAllNonParameterDataCopy() const;
    [[nodiscard]] std::unique_ptr<juce::XmlElement> getNonParameterDataCopy (const juce::String& key) const
    {
        return nonParameterData.getCopy (key);
    }
    void setNonParameterData (const juce::XmlElement& element) { nonParameterData.set (element); }
    bool takeDataChanged (const juce::String& key, int consumer)
    {
        return nonParameterData.takeChanged (key, consumer);
    }
    void markAllDataChanged() { nonParameterData.markAllChanged(); }
    [[nodiscard]] std::uint64_t getDataChangeCount() const noexcept { return nonParameterData.getChangeCount(); }
    [[nodiscard]] juce::CriticalSection& getLock() const noexcept { return nonParameterData.getLock(); }

    std::atomic<bool> stateDataReplaced{ false };
    std::atomic<bool> stateApplied{ false };

    //=== state ===============================================================================
    void setStateInformationFromXml (const juce::XmlElement* xml, bool mergeData, bool applyCompatibility);

    //=== compatibility mode ==================================================================
    // Read at note start on the audio thread: a plain atomic mirror of the juce::Value, which
    // only the message thread may touch.
    [[nodiscard]] int getCompatibilityMode() const noexcept { return compatibilityMode.get(); }
    void setCompatibilityMode (int mode) { compatibilityMode.set (mode); }
    [[nodiscard]] juce::Value& getCompatibilityModeValue() noexcept { return compatibilityMode.getValue(); }
    std::atomic<bool> isLatestCompatibilityMode{ true };

    void setTranslator (CompatibilityTranslator* t) noexcept { translator = t; }
    [[nodiscard]] CompatibilityTranslator* getTranslator() const noexcept { return translator; }
    void setPresetStores (PresetStoreList* list) noexcept { presetStores = list; }
    [[nodiscard]] PresetStoreList* getPresetStores() const noexcept { return presetStores; }

private:
    void createParameter (const juce::XmlElement& element, const juce::String& key, int n);
    void applyCompatibilityFromInfo (const juce::XmlElement& info);
    void resetBuild();

    std::array<std::atomic<float>, capacity> values{};
    std::array<float, capacity> defaults{};
    std::array<SmoothingRamp, capacity> ramps{};
    std::array<std::atomic<float>, capacity> maximum{};
    std::array<std::atomic<float>, capacity> minimum{};
    std::array<std::atomic<float>, capacity> skew{};
    std::array<ParameterMetadata, capacity> metadata{};

    juce::StringArray keys;
    std::map<int, std::unique_ptr<FloatParameter>> parameters;
    HostSlotMap slots;
    juce::String buildError;

    NonParameterData nonParameterData;
    // Held from the start of destruction until the members below are gone: their pending
    // message-thread callbacks must not run while a host destroys the plug-in on another thread.
    std::optional<juce::MessageManagerLock> destructionLock;
    CompatibilityModeValue compatibilityMode{ CompatibilityTranslator::latestCompatibilityMode };

    int blockSize = 0;
    std::uint64_t blockCounter = 0;

    CompatibilityTranslator* translator = nullptr;
    PresetStoreList* presetStores = nullptr;
};
