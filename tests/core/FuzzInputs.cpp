/*
 * Fuzzer entry points that feed arbitrary bytes to state loading, preset loading, embedded sample
 * decoding and document parsing, and call a Report callback when a result breaks a rule. A Rig
 * owns one prepared processor and the state blob it saved at construction. fresh() puts the
 * processor back into that state before each input, so one input cannot affect the next.
 * requireFiniteBlock plays one note and checks that the output is finite. documentWalk builds its
 * own store and synthesiser instead of using the Rig, and text inputs pass through textOf.
 */
#include "core/FuzzInputs.h"

#include "engine/AudioSampleFile.h"
#include "engine/KickSynthSound.h"
#include "engine/KickSynthVoice.h"
#include "presets/AttackPresetConverter.h"
#include "support/Folders.h"

#include <cmath>
#include <limits>

namespace fuzzinputs
{
namespace
{
// The rate and block size every prepare and render here uses.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Text reaches the plug-in from files and host states decoded as JUCE decodes them: UTF-8
// where it is valid, Windows-1252 otherwise. A juce::String must never hold bytes that are not
// UTF-8, so the fuzzers' bytes take the same route.
juce::String textOf (const std::uint8_t* data, std::size_t size)
{
    // Reads at most 1 << 24 bytes (16,777,216), which keeps the cast to int in range and cuts very
    // large inputs.
    return juce::String::createStringFromData (data, (int) std::min (size, (std::size_t) (1 << 24)));
}

// Returns false at the first NaN or infinity on any channel; an empty buffer counts as finite.
bool allFinite (const juce::AudioBuffer<float>& audio)
{
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (audio.getSample (channel, i)))
                return false;
    return true;
}

// Visits everything both passes offer, as the editor's store does.
struct VisitingHandler final : XmlDecoderHandler
{
    int visits = 0;
    void handleElement (const juce::XmlElement&, const juce::String&, int, int) override { ++visits; }
    void endContainer (const juce::XmlElement&, int) override { ++visits; }
    void handleKeyMap (const juce::XmlElement&) override { ++visits; }
    // Parses each child list, passing whether its tag is "order", and adds the number of entries
    // parsed.
    void handleAutomation (const juce::XmlElement& element) override
    {
        for (const auto* list : element.getChildIterator())
            visits += parseAutomationList (*list, list->hasTagName ("order")).size();
    }
    void handleTour (const juce::XmlElement&) override { ++visits; }
};
} // namespace

// The processor is prepared before the baseline is saved, so the baseline is the state of a
// prepared default processor.
Rig::Rig()
    : processor (std::make_unique<VellmarkKick7702AudioProcessor>())
{
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    processor->getStateInformation (baseline);
}

VellmarkKick7702AudioProcessor& Rig::fresh()
{
    // Notes are silenced first so that a kick started by the previous input does not sound into
    // the next block.
    processor->getEngine().getSynthesiser (KickEngine::live).allNotesOff (0, false);
    processor->setStateInformation (baseline.getData(), (int) baseline.getSize());
    // Loads at once the samples the baseline names, so no load from the previous input is still
    // pending.
    processor->getEngine().loadSamplesNow (KickEngine::live);
    // Prepared again after the restore, as in the constructor.
    processor->prepareToPlay (sampleRate, blockSize);
    return *processor;
}

void Rig::requireFiniteBlock (const Report& report)
{
    // Samples the input's state names are decoded before rendering, so the block tests their audio
    // rather than a layer still loading.
    processor->getEngine().loadSamplesNow (KickEngine::live);
    // Four channels: the main and the attack output buses, two channels each.
    juce::AudioBuffer<float> block (4, blockSize);
    juce::MidiBuffer midi;
    // Note 36 at full velocity on the block's first sample, so the block holds the start of a
    // kick.
    midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 127), 0);
    processor->processBlock (block, midi);
    if (! allFinite (block))
        report ("a processed block holds a sample that is not a finite number");
}

void stateBlob (Rig& rig, const std::uint8_t* data, std::size_t size, const Report& report)
{
    auto& processor = rig.fresh();
    // The size is clamped to the largest int before the cast.
    processor.setStateInformation (data, (int) std::min (size, (std::size_t) std::numeric_limits<int>::max()));

    const auto& store = processor.getParameterStore();
    for (int slot = 0; slot < store.getNumParameters(); ++slot)
    {
        const auto normalised = store.getParameter (slot);
        // Written as a negation so that NaN, for which both comparisons are false, is reported
        // too.
        if (! (normalised >= 0.0f && normalised <= 1.0f))
            report ("a host parameter left [0, 1]");
    }
    rig.requireFiniteBlock (report);
}

void presetFile (Rig& rig, const std::uint8_t* data, std::size_t size, const Report& report)
{
    auto& processor = rig.fresh();
    // Preset stores load by path, so the input goes to a file first; every run overwrites the same
    // file.
    const auto file = getUserDataFolder().getChildFile ("fuzz/Input.preset");
    file.getParentDirectory().createDirectory();
    // If the file cannot be written there is nothing to load, so the input stops here.
    if (! file.replaceWithData (data, size))
    {
        report ("the input file could not be written");
        return;
    }

    (void) processor.getPresetStore ("main", false).load (file.getFullPathName());
    // Checks the output after the main store's load, whether or not the load succeeded.
    rig.requireFiniteBlock (report);

    // The same file is loaded a second time, now into the attack store through a converter.
    AttackPresetConverter secondLayer (true);
    (void) processor.getPresetStore ("attack", false).load (file.getFullPathName(), &secondLayer);
    rig.requireFiniteBlock (report);
}

void embeddedSample (Rig& rig, const std::uint8_t* data, std::size_t size, const Report& report)
{
    const auto text = textOf (data, size);

    AudioSampleFile sample;
    // The decoded audio is checked only when loadEmbedded reports success.
    if (sample.loadEmbedded (text, "fuzz"))
    {
        const auto& audio = sample.getAudio();
        // The negated rate test also reports a NaN rate.
        if (audio.getNumChannels() != 2 || audio.getNumSamples() <= 0 || ! (sample.getSampleRate() > 0.0))
            report ("a loaded sample is not two channels of audio at a positive rate");
        if (! allFinite (audio))
            report ("a loaded sample holds a value that is not a finite number");
    }

    // After decoding on its own, the same text reaches the engine through a reset processor with
    // both sample layers switched on.
    auto& store = rig.fresh().getParameterStore();
    store.setValue (Param::attackEnable1, 1.0f);
    store.setValue (Param::attackEnable2, 1.0f);
    for (const auto* key : { "attack_file", "attack2_file" })
    {
        juce::XmlElement entry (key);
        // The fuzzed text becomes the "data" child of each sample entry.
        entry.createNewChildElement ("data")->addTextElement (text);
        store.setNonParameterData (entry);
    }
    rig.requireFiniteBlock (report);
}

void documentWalk (const std::uint8_t* data, std::size_t size, const Report& report)
{
    const auto text = textOf (data, size);

    VisitingHandler handler;
    XmlDecoder decoder (handler);
    for (int pass = 0; pass < 2; ++pass)
        (void) decoder.walk (text, pass);

    ProcessorParameterStore store;
    // Counts and slots are checked only when the store was built from the text.
    if (store.buildFromDocument (text))
    {
        if (store.getNumParameters() > store.getNumBuiltParameters() || store.getNumBuiltParameters() > Param::count)
            report ("a built store counts more host parameters than parameters");
        // Every host slot must map to a parameter number of zero or more.
        for (int slot = 0; slot < store.getNumParameters(); ++slot)
            if (store.getParameterNumberOfSlot (slot) < 0)
                report ("a host slot has no parameter");
    }
    // Runs whether or not the build succeeded.
    store.copyValuesToDefaults();

    // One kick from that store, rendered offline as the waveform display does.
    SampleLoader loader;
    // Two sample layers on the same store and loader, reading the two sample entries as the
    // display render does.
    LiveSample layer1 (store, loader, "attack_file", KickEngine::displayRender);
    LiveSample layer2 (store, loader, "attack2_file", KickEngine::displayRender);
    VellmarkSynthesiser synth (store, false);
    // Lets the synthesiser split a block at any sample, so the note starts exactly at its event.
    synth.setMinimumRenderingSubdivisionSize (1, false);
    // JUCE's synthesiser takes ownership of the voice and the sound added to it.
    synth.addVoice (new KickSynthVoice (synth.getVoiceParameters(), layer1, layer2, 1));
    synth.addSound (new KickSynthSound());
    // The rate must be set before rendering.
    synth.setCurrentPlaybackSampleRate (sampleRate);

    juce::AudioBuffer<float> block (2, blockSize);
    // Cleared so that any non-finite sample found afterwards comes from the render.
    block.clear();
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 127), 0);
    synth.renderNextBlock (block, midi, 0, block.getNumSamples());
    if (! allFinite (block))
        report ("a kick from a fuzzed document is not finite");
}
} // namespace fuzzinputs
