/*
 * Checks the shipped factory library from its files. Main presets and attack banks are parsed as
 * XML and compared with the plug-in's own written form and with the keys, ranges and options of
 * the processor's parameter store. Their sample references are resolved to files under the factory
 * folder. The rendering tests load each preset or bank into a KickRenderer at 48 kHz and check
 * that the audio is finite and at the promised peak level, and that each attack layer's live
 * sample is as long as its file after resampling. One parameter store is built on first use and
 * shared by every test.
 */
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "params/GuiDocument.h"
#include "params/PresetGroupKeys.h"
#include "params/ProcessorParameterStore.h"
#include "presets/PresetFile.h"
#include "presets/PresetFileWriting.h"
#include "presets/PresetTranslatorThudmor.h"
#include "support/Folders.h"
#include "thudmor-render/KickRenderer.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <map>

// The shipped factory content: every main preset and attack bank is a well-formed preset
// that loads through the plug-in's own stores, points at samples that exist, and renders a
// clean kick at the level the library promises.
namespace
{
// Set at compile time; every path below is resolved against it, and nameOf reports paths relative
// to it.
const juce::File factory (THUDMOR_FACTORY_DIR);
const juce::File mainRoot = factory.getChildFile ("Presets/main");
const juce::File attackRoot = factory.getChildFile ("Presets/attack");
const juce::File samplesRoot = factory.getChildFile ("Samples");
constexpr int renderRate = 48000;

// Searches subfolders too and returns files only. Sorting keeps the test order and the comparisons
// with folder lists independent of the file system's listing order.
juce::Array<juce::File> presetsBelow (const juce::File& folder)
{
    auto presets = folder.findChildFiles (juce::File::findFiles, true, "*.preset");
    presets.sort();
    return presets;
}

// A relative path keeps the traces and failure messages short.
std::string nameOf (const juce::File& preset) { return preset.getRelativePathFrom (factory).toStdString(); }

// Returns null when the file cannot be read or parsed, so every caller asserts on the result
// first.
std::unique_ptr<juce::XmlElement> parse (const juce::File& preset) { return juce::XmlDocument::parse (preset); }

// Looks at direct children only, matches the tag regardless of case, and returns the first match.
const juce::XmlElement* child (const juce::XmlElement& parent, const char* tag)
{
    for (auto* element : parent.getChildIterator())
        if (element->getTagName().equalsIgnoreCase (tag))
            return element;
    return nullptr;
}

// The parameter store of the shipped document with the ranges of the current
// compatibility mode, which are the ranges the plug-in offers.
const ProcessorParameterStore& parameters()
{
    // A function-local static, so the store is built and set to the latest compatibility mode's
    // ranges on the first call only, then reused by every test.
    static const auto store = []
    {
        auto built = std::make_unique<ProcessorParameterStore>();
        built->buildFromDocument (getXmlConfiguration());
        PresetTranslatorThudmor translator;
        translator.applyCompatibilityMode (translator.getLatestCompatibilityMode(), *built);
        return built;
    }();
    return *store;
}

// The group's parameter keys in parameter number order, as a saved preset holds them.
juce::StringArray parameterKeysOfGroup (const juce::String& group)
{
    // Iterates in parameter number order rather than the group's order, so comparing with a
    // preset's attribute names checks the order as well as the set of keys.
    const auto groupKeys = PresetGroupKeys().getKeysOfGroup (group);
    juce::StringArray keys;
    for (int n = 0; n < parameters().getNumBuiltParameters(); ++n)
        if (groupKeys.contains (parameters().getKey (n)))
            keys.add (parameters().getKey (n));
    return keys;
}

// Names in document order, for an exact comparison with the expected key list.
juce::StringArray attributeNames (const juce::XmlElement& element)
{
    juce::StringArray names;
    for (int i = 0; i < element.getNumAttributes(); ++i)
        names.add (element.getAttributeName (i));
    return names;
}

// Follows data, then the entry, then file, and reads its name attribute. A missing step at any
// level gives an empty string.
juce::String sampleNameOf (const juce::XmlElement& document, const char* entry)
{
    const auto* data = child (document, "data");
    const auto* sample = data != nullptr ? child (*data, entry) : nullptr;
    const auto* file = sample != nullptr ? child (*sample, "file") : nullptr;
    return file != nullptr ? file->getStringAttribute ("name") : juce::String();
}

// Only names starting with "$FACTORY_DIR/" resolve: "$FACTORY_DIR/Samples/X/a.wav" loses
// everything up to the first slash and becomes Samples/X/a.wav under the factory folder. Any other
// name gives a default File, which never exists as a file, so the caller's check fails.
juce::File sampleFileOf (const juce::XmlElement& document, const char* entry)
{
    const auto name = sampleNameOf (document, entry);
    return name.startsWith ("$FACTORY_DIR/") ? factory.getChildFile (name.fromFirstOccurrenceOf ("/", false, false))
                                             : juce::File();
}

// The frames a live sample holds once the file is resampled to the render rate.
double resampledFrames (const juce::File& sample)
{
    juce::WavAudioFormat wav;
    // Passing true lets the reader delete the released stream.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (sample.createInputStream().release(), true));
    // A 44100 Hz file of 44100 frames gives 48000. An unreadable file gives -1, which no live
    // sample length can match.
    return reader != nullptr ? (double) reader->lengthInSamples * renderRate / reader->sampleRate : -1.0;
}

// What every factory file shares: the plug-in's own text form and the current info.
void expectPluginFileForm (const juce::File& preset, const juce::XmlElement& document)
{
    EXPECT_TRUE (document.getTagName().equalsIgnoreCase ("VELLMARK"));
    PresetFile file;
    ASSERT_TRUE (file.read (preset.getFullPathName())) << file.getError();
    // Byte-for-byte comparison with the text the plug-in's writer produces from the same XML, so
    // formatting, attribute order and whitespace all count.
    EXPECT_EQ (preset.loadFileAsString(), createPresetDocumentText (file.getXml()))
        << "not as the plug-in writes it; tune-factory-presets rewrites it";

    const auto* info = child (document, "info");
    ASSERT_NE (info, nullptr);
    EXPECT_EQ (info->getStringAttribute ("version"), "1.9.7");
    EXPECT_EQ (info->getStringAttribute ("compatibilitymode"), "2");
    EXPECT_EQ (info->getStringAttribute ("plugin"), "Thud Mor");
}

// Within the offered range, and on an option of the selectors and switches.
void expectValuesTheControlsOffer (const juce::XmlElement& values)
{
    // Keys whose controls offer only discrete values; every other key needs only to lie within the
    // store's range.
    const std::map<juce::String, std::vector<float>> options{
        { "body_mode", { 0, 1 } },
        { "tweaks_hpf", { 0, 25, 30, 40 } },
        { "tweaks_midikeys", { 0, 1 } },
        { "waveform_drivemode", { 0, 4, 6, 7, 10 } },
        { "attack_solo", { 0, 1 } },
        { "attack2_solo", { 0, 1 } },
        { "attackoverlay_enable1", { 0, 1 } },
        { "attackoverlay_enable2", { 0, 1 } },
        { "body_body", { 1 } }, // a factory kick without its body is no kick
    };

    for (int i = 0; i < values.getNumAttributes(); ++i)
    {
        const auto& key = values.getAttributeName (i);
        // The value is read as float to compare exactly with the float option lists.
        const auto value = (float) values.getAttributeValue (i).getDoubleValue();
        const auto n = parameters().getParameterNumber (key);
        // A negative number means the store does not know the key. The ASSERT then ends this
        // helper before the range lookups use it.
        ASSERT_GE (n, 0) << key;
        EXPECT_GE (value, parameters().getMinimum (n)) << key;
        EXPECT_LE (value, parameters().getMaximum (n)) << key;
        if (const auto found = options.find (key); found != options.end())
        {
            EXPECT_NE (std::find (found->second.begin(), found->second.end(), value), found->second.end())
                << key << " = " << value;
        }
    }
}

float peakDecibels (const juce::AudioBuffer<float>& audio)
{
    // The peak over all channels, with silence floored at -200 dB rather than minus infinity.
    return juce::Decibels::gainToDecibels (audio.getMagnitude (0, audio.getNumSamples()), -200.0f);
}

// Any NaN or infinity on any channel makes the render fail, since it would also corrupt the peak
// and RMS checks.
bool isFinite (const juce::AudioBuffer<float>& audio)
{
    for (int channel = 0; channel < audio.getNumChannels(); ++channel)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (audio.getSample (channel, i)))
                return false;
    return true;
}

// Renders with the processor, as thudmor-render does, and checks that the layer's live
// sample holds the bank's or preset's file, resampled to the render rate.
void expectLayerHolds (KickRenderer& renderer, int layer, const juce::File& sample)
{
    // Layers are numbered from 1 here and indexed from 0 in the engine. The one-frame tolerance
    // absorbs rounding in the resampled length.
    const auto length = renderer.getProcessor().getEngine().getLiveSample (KickEngine::live, layer - 1).getLength();
    EXPECT_NEAR ((double) length, resampledFrames (sample), 1.0)
        << "layer " << layer << " does not hold " << sample.getFullPathName();
}
} // namespace

TEST (FactoryLibrary, MainPresetsHoldEveryKeyOfTheirGroupInThePluginsForm)
{
    const auto allKeys = parameterKeysOfGroup ("all");
    // The all group must not include master_oneshot, so main presets never carry it.
    ASSERT_FALSE (allKeys.contains ("master_oneshot"));
    const auto presets = presetsBelow (mainRoot);
    ASSERT_TRUE (mainRoot.getChildFile ("Default.preset").existsAsFile());
    // Checked by name so that a library missing it fails here rather than passing on fewer
    // presets.
    ASSERT_TRUE (mainRoot.getChildFile ("Techno.preset/Rumble.preset").existsAsFile())
        << "the install script renders it";

    for (const auto& preset : presets)
    {
        SCOPED_TRACE (nameOf (preset));
        const auto document = parse (preset);
        ASSERT_NE (document, nullptr);
        expectPluginFileForm (preset, *document);

        const auto* values = child (*document, "float");
        ASSERT_NE (values, nullptr);
        // Every key of the group, in parameter order, and nothing else.
        EXPECT_EQ (attributeNames (*values), allKeys);
        expectValuesTheControlsOffer (*values);

        const auto* data = child (*document, "data");
        ASSERT_NE (data, nullptr);
        const auto* name = child (*data, "preset_name_all");
        ASSERT_NE (name, nullptr);
        // The stored preset name must equal the file name without its extension.
        EXPECT_EQ (name->getAllSubText(), preset.getFileNameWithoutExtension());

        EXPECT_TRUE (sampleFileOf (*document, "attack_file").existsAsFile()) << sampleNameOf (*document, "attack_file");
        // A second attack sample is optional; it is checked only when its entry exists.
        if (child (*data, "attack2_file") != nullptr)
        {
            EXPECT_TRUE (sampleFileOf (*document, "attack2_file").existsAsFile())
                << sampleNameOf (*document, "attack2_file");
        }
    }
}

// An attack bank names the first sample of a sample folder; the sample browser steps on
// from there. Every folder has its bank.
TEST (FactoryLibrary, AttackBanksNameTheFirstSampleOfTheirFolder)
{
    const auto attackKeys = parameterKeysOfGroup ("attack");
    juce::StringArray folders;
    for (const auto& folder : samplesRoot.findChildFiles (juce::File::findDirectories, false))
        folders.add (folder.getFileName());
    // Sorted so that the final comparison with the bank names, which come in presetsBelow's order,
    // also checks their order.
    folders.sort (false);

    juce::StringArray banks;
    for (const auto& bank : presetsBelow (attackRoot))
    {
        SCOPED_TRACE (nameOf (bank));
        banks.add (bank.getFileNameWithoutExtension());
        const auto document = parse (bank);
        ASSERT_NE (document, nullptr);
        expectPluginFileForm (bank, *document);

        const auto* values = child (*document, "float");
        ASSERT_NE (values, nullptr);
        EXPECT_EQ (attributeNames (*values), attackKeys);
        expectValuesTheControlsOffer (*values);

        const auto folder = samplesRoot.getChildFile (bank.getFileNameWithoutExtension());
        auto samples = folder.findChildFiles (juce::File::findFiles, false, "*.wav");
        samples.sort();
        ASSERT_FALSE (samples.isEmpty());
        // The first WAV after sorting, written with the factory prefix, exactly as sampleFileOf
        // expects to resolve it.
        EXPECT_EQ (sampleNameOf (*document, "attack_file"),
                   "$FACTORY_DIR/Samples/" + folder.getFileName() + "/" + samples.getFirst().getFileName());

        const auto* data = child (*document, "data");
        ASSERT_NE (data, nullptr);
        const auto* name = child (*data, "preset_name_attack");
        ASSERT_NE (name, nullptr);
        EXPECT_EQ (name->getAllSubText(), bank.getFileNameWithoutExtension());
    }
    EXPECT_EQ (banks, folders);
}

TEST (FactoryLibrary, EveryMainPresetRendersACleanKickPeakingAtMinusSixDecibels)
{
    for (const auto& preset : presetsBelow (mainRoot))
    {
        SCOPED_TRACE (nameOf (preset));
        KickRenderer renderer;
        // An empty string means the preset loaded; any other text is the error.
        ASSERT_EQ (renderer.loadMainPreset (preset.getFullPathName()), "");
        KickSettings settings;
        settings.sampleRate = renderRate;
        const auto audio = renderer.render (settings);

        ASSERT_TRUE (isFinite (audio));
        // The peak must lie within 0.5 dB of -6 dB.
        EXPECT_NEAR (peakDecibels (audio), -6.0f, 0.5f) << "re-level with tune-factory-presets";
        // Audible for a while, not just a click: the first 100 ms carry real energy.
        EXPECT_GT (juce::Decibels::gainToDecibels (audio.getRMSLevel (0, 0, renderRate / 10)), -24.0f);

        const auto document = parse (preset);
        ASSERT_NE (document, nullptr);
        expectLayerHolds (renderer, 1, sampleFileOf (*document, "attack_file"));
        // Layer 2 is checked only when the preset names a second sample.
        if (sampleNameOf (*document, "attack2_file").isNotEmpty())
            expectLayerHolds (renderer, 2, sampleFileOf (*document, "attack2_file"));
    }
}

// A bank loaded into either layer plays its first sample: soloed it is clearly heard, and
// mixed with the kick it stays well below full scale.
TEST (FactoryLibrary, EveryBankPlaysInBothLayersWithoutClipping)
{
    struct Layer
    {
        int number;
        const char* preset; // one that plays this layer
        // The parameter that solos this layer, set in the second render.
        Param::Number solo;
    };
    for (const auto& bank : presetsBelow (attackRoot))
    {
        const auto document = parse (bank);
        ASSERT_NE (document, nullptr);
        const auto sample = sampleFileOf (*document, "attack_file");

        for (const auto& layer :
             { Layer{ 1, "Default", Param::attackSolo }, Layer{ 2, "House/Classic Four", Param::attack2Solo } })
        {
            SCOPED_TRACE (nameOf (bank) + " in layer " + std::to_string (layer.number));
            KickRenderer renderer;
            // Loaded by name rather than path; each chosen preset plays the layer under test.
            ASSERT_EQ (renderer.loadMainPreset (layer.preset), "");
            ASSERT_EQ (renderer.loadAttackBank (layer.number, bank.getFullPathName()), "");
            KickSettings settings;
            settings.sampleRate = renderRate;

            const auto mixed = renderer.render (settings);
            ASSERT_TRUE (isFinite (mixed));
            // Mixed with the kick, the peak must fall between -9 and -3 dB.
            EXPECT_LT (peakDecibels (mixed), -3.0f);
            EXPECT_GT (peakDecibels (mixed), -9.0f);
            expectLayerHolds (renderer, layer.number, sample);

            // Soloing on the same renderer plays the bank's sample alone, which must still peak
            // above -24 dB.
            renderer.getProcessor().getParameterStore().setValue (layer.solo, 1.0f);
            const auto soloed = renderer.render (settings);
            EXPECT_GT (peakDecibels (soloed), -24.0f);
        }
    }
}

TEST (FactoryLibrary, NoTwoMainPresetsAreTheSame)
{
    // Maps each sound description to the first preset found with it.
    std::map<juce::String, juce::File> seen;
    for (const auto& preset : presetsBelow (mainRoot))
    {
        const auto document = parse (preset);
        ASSERT_NE (document, nullptr);
        const auto* values = child (*document, "float");
        ASSERT_NE (values, nullptr);

        // The sound: every value but the level, and the samples.
        juce::String sound;
        for (int i = 0; i < values->getNumAttributes(); ++i)
            if (values->getAttributeName (i) != "master_level")
                sound << values->getAttributeName (i) << "=" << values->getAttributeValue (i) << " ";
        // The sample names join the values, so presets that differ only in their samples count as
        // different sounds.
        sound << sampleNameOf (*document, "attack_file") << " | " << sampleNameOf (*document, "attack2_file");

        // emplace does not insert a sound already seen; existing then points to the earlier
        // preset, which the message names.
        const auto [existing, added] = seen.emplace (sound, preset);
        EXPECT_TRUE (added) << nameOf (preset) << " sounds exactly like " << nameOf (existing->second);
    }
}
