/*
 * Ties the host-facing `juce::AudioProcessor` to the plug-in's own parts. The constructor lists
 * the four preset stores, points the parameter store at them and at the translator, builds the
 * parameters from the GUI document, then loads the default presets and makes those values the
 * defaults. Audio blocks, offline renders and sample-rate changes all go to the `KickEngine`. Host
 * state passes through `createStateDocument` and `setStateInformationFromXml`, with factory sample
 * paths contracted on the way out and expanded on the way in.
 */
#pragma once

#include "core/EditHistory.h"
#include "core/KickEngine.h"
#include "core/VellmarkProcessor.h"
#include "core/processor/EditorHook.h"
#include "params/PresetGroupKeys.h"
#include "presets/PresetStore.h"
#include "presets/PresetStoreList.h"
#include "presets/PresetTranslatorThudmor.h"
#include "support/PluginProperties.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The object the host creates: buses, host parameters, the engine's audio block, host
// state and the offline renders of the waveform display.
class VellmarkKick7702AudioProcessor final : public juce::AudioProcessor, public VellmarkProcessor
{
public:
    // The preset stores receive the addresses of `translator` and `presetStoreList` before those
    // members are built, since members are made in declaration order.
    VellmarkKick7702AudioProcessor();
    ~VellmarkKick7702AudioProcessor() override;

    //=== host-facing =========================================================================
    const juce::String getName() const override { return "Thud Mor"; }
    // Accepts only layouts with stereo on both the main and the attack output; under LV2 the input
    // bus must also be disabled.
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;
    // The bus set from `thudmorBuses` is fixed: hosts can neither add nor remove a bus.
    bool canAddBus (bool) const override { return false; }
    bool canRemoveBus (bool) const override { return false; }
    // Incoming MIDI is handed to the engine with each block.
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool supportsMPE() const override { return false; }
    bool isMidiEffect() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }

    // The block size is not used; only the sample rate reaches the engine.
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using juce::AudioProcessor::processBlock;

    // True only when a maker was installed before this processor was built, since the hook is
    // fetched once in the constructor.
    bool hasEditor() const override { return editorHook != nullptr; }
    juce::AudioProcessorEditor* createEditor() override;

    // One program. Its name is "Default" rather than empty: VST3 validators reject a
    // program without a name.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return "Default"; }
    void changeProgramName (int, const juce::String&) override {}

    void getStateInformation (juce::MemoryBlock& destination) override;
    // Null data is ignored; a blob that does not parse still reaches the store, as a null
    // document.
    void setStateInformation (const void* data, int sizeInBytes) override;

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    const juce::String getInputChannelName (int channelIndex) const override;
    // Channels 2 and 3 belong to the second output bus, the attack output.
    const juce::String getOutputChannelName (int channelIndex) const override;
    bool isInputChannelStereoPair (int) const override { return true; }
    bool isOutputChannelStereoPair (int) const override { return true; }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    //=== offline renders ======================================================================
    juce::AudioBuffer<float>& render (int kind, int numChannels, int numSamples, double sampleRate) override;
    // Both forward to the engine, which keeps a separate render rate for each render kind.
    juce::int64 getKickLengthSamples() override { return engine.getKickLengthSamples(); }
    void setRenderSampleRate (int kind, double rate) override { engine.setRenderSampleRate (kind, rate); }

    //=== parts ================================================================================
    [[nodiscard]] KickEngine& getEngine() noexcept { return engine; }
    [[nodiscard]] PresetTranslatorThudmor& getTranslator() noexcept { return translator; }
    [[nodiscard]] PresetStoreList& getPresetStoreList() noexcept { return presetStoreList; }
    // Dereferences the lookup's result, so the folder and factory flag must name one of the four
    // stores.
    [[nodiscard]] PresetStore& getPresetStore (const juce::String& folder, bool isFactory);

    juce::AudioProcessor& getHostProcessor() noexcept override { return *this; }
    PresetTranslatorThudmor& getPresetTranslator() noexcept override { return translator; }
    PresetStoreList& getPresetStores() noexcept override { return presetStoreList; }
    // The `VellmarkProcessor` interface, answered from this object's own members.
    EditHistory& getEditHistory() noexcept override { return editHistory; }

private:
    // Input stereo and off by default; main and attack outputs stereo and on.
    static BusesProperties thudmorBuses();
    // One `HostParameter` per store slot, added in slot order, so a host's parameter index is the
    // slot number.
    void buildParameters();
    [[nodiscard]] juce::String hostParameterID (int slot) const;
    void logStartup();

    PluginProperties::Share properties;
    // The editor, and what this instance's editors share, when the plug-in has one.
    std::unique_ptr<EditorHook> editorHook;
    // The parsed GUI document, kept for this instance's editors (and other instances).
    std::shared_ptr<const juce::XmlElement> guiDocument;

    // Only the main stores are given the store list; the attack stores get none.
    PresetStore mainFactoryPresets;
    PresetStore mainUserPresets;
    PresetStore attackFactoryPresets;
    PresetStore attackUserPresets;
    // Filled in the constructor body in the order main factory, main user, attack factory, attack
    // user.
    PresetStoreList presetStoreList;

    // Built from `parameterStore`, which lives in the `VellmarkProcessor` base and so exists
    // before any member here.
    KickEngine engine;
    PresetTranslatorThudmor translator;
    // Answers every preset store's group-key lookups through the lambda the constructor installs.
    PresetGroupKeys presetGroupKeys;
    // The user's edits, kept while the editor comes and goes.
    EditHistory editHistory{ parameterStore, this };

    // `render` makes a new buffer only when this one holds fewer samples than asked for. Otherwise
    // it reuses the old one with its old size and channel count.
    std::unique_ptr<juce::AudioBuffer<float>> renderBuffer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VellmarkKick7702AudioProcessor)
};
