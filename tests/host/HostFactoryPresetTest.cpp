#include "common/TestEnvironment.h"
#include "host/AudioChecks.h"
#include "host/HostPresets.h"
#include "host/HostedKick.h"
#include "host/Lv2PresetReader.h"
#include "support/ScopedEnvironment.h"
#include "tools/ToolProcess.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <functional>
#include <map>
#include <string_view>

// The factory presets as hosts offer them in their own preset lists: every VST3 preset file
// and every preset of the LV2 preset bundle that the build made, chosen in the built plug-in,
// plays exactly the render tool's kick of that factory preset, attack samples included, with
// the factory content installed elsewhere than where the presets were made.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

const juce::File hostPresets (THUDMOR_HOST_PRESETS_DIR);
const juce::File lv2PresetBundle = hostPresets.getChildFile ("lv2/Thud Mor Presets.lv2");

// What a host's list shows for each factory main preset: its folders (without their ".preset"
// extension) and its name, joined with " - ".
std::map<juce::String, juce::File> factoryPresetsByLabel()
{
    std::map<juce::String, juce::File> presets;
    for (const auto& entry : juce::RangedDirectoryIterator (factoryPresets(), true, "*.preset", juce::File::findFiles))
    {
        juce::StringArray parts;
        parts.addTokens (entry.getFile().getRelativePathFrom (factoryPresets()), "/", {});
        for (auto& part : parts)
            part = part.upToLastOccurrenceOf (".preset", false, false);
        presets.emplace (parts.joinIntoString (" - "), entry.getFile());
    }
    return presets;
}

juce::AudioBuffer<float> readWav (const juce::File& file)
{
    juce::AudioBuffer<float> audio;
    juce::WavAudioFormat format;
    if (std::unique_ptr<juce::AudioFormatReader> reader (
            format.createReaderFor (file.createInputStream().release(), true));
        reader != nullptr)
    {
        audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    }
    return audio;
}

// The render tool's kick of every factory preset, rendered once for the suite. The tool gets a
// user folder of its own, so that each render starts from the factory's Default, as the
// presets' states did when they were made.
const std::map<juce::String, juce::AudioBuffer<float>>& toolKicks()
{
    static const auto kicks = []
    {
        std::map<juce::String, juce::AudioBuffer<float>> result;
        const ScopedTestFolder folder ("tool-kicks");
        const auto userData = folder.get().getChildFile ("user");
        const auto wavs = folder.get().getChildFile ("wavs");
        const ScopedEnvironment dataHome ("XDG_DATA_HOME", userData.getFullPathName());
        const auto run = runTool (THUDMOR_RENDER_TOOL,
                                  { "--batch", factoryPresets().getFullPathName(), "-o", wavs.getFullPathName(),
                                    "--rate", "48000", "--bits", "32", "--factory-dir", THUDMOR_FACTORY_DIR },
                                  juce::ChildProcess::wantStdErr);
        EXPECT_EQ (run.exitCode, 0) << run.output;
        for (const auto& [label, preset] : factoryPresetsByLabel())
            result.emplace (
                label,
                readWav (wavs.getChildFile (preset.getRelativePathFrom (factoryPresets())).withFileExtension (".wav")));
        return result;
    }();
    return kicks;
}

// Chooses the preset in a running instance, as in a DAW, lets a few silent blocks pass (the
// parameters' per-block glides reach the preset's values; offline, the loader hands over the
// attack samples), then plays one note as long as the tool's kick and compares every sample
// of the main output.
void expectToolKick (HostedKick& kick, const juce::String& label, const std::function<void()>& choosePreset)
{
    const auto& expected = toolKicks().at (label);
    ASSERT_GT (expected.getNumSamples(), 0) << "no tool render";
    kick.plugin().setNonRealtime (true);
    choosePreset();
    (void) kick.play (4);
    const auto played = kick.play ((expected.getNumSamples() + blockSize - 1) / blockSize, noteOn());

    EXPECT_GT (mainPeak (played), audiblePeak);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < expected.getNumSamples(); ++i)
            ASSERT_EQ (played.getSample (c, i), expected.getSample (c, i)) << "channel " << c << ", sample " << i;
}

bool containsText (const juce::MemoryBlock& bytes, const char* text)
{
    return std::string_view (static_cast<const char*> (bytes.getData()), bytes.getSize()).find (text)
           != std::string_view::npos;
}

// The state a preset carries keeps the factory's samples relative to the factory folder, as the
// preset files do; nothing names the folder the presets were made from.
void expectFactoryRelativeSamples (const juce::MemoryBlock& state, const juce::File& factoryPreset)
{
    EXPECT_FALSE (containsText (state, THUDMOR_FACTORY_DIR));
    EXPECT_EQ (containsText (state, "$FACTORY_DIR/Samples/"),
               factoryPreset.loadFileAsString().contains ("$FACTORY_DIR/Samples/"));
}

std::unique_ptr<HostedKick> loadKick (PluginFormatKind kind)
{
    juce::String error;
    auto kick = HostedKick::load (kind, sampleRate, blockSize, error);
    EXPECT_NE (kick, nullptr) << error;
    return kick;
}
} // namespace

TEST (HostFactoryPresets, EveryVst3PresetFilePlaysItsFactoryPresetsKick)
{
    const ScopedFactoryContent installedElsewhere;
    const auto folder = hostPresets.getChildFile ("vst3");
    const auto factory = factoryPresetsByLabel();

    // Hosts list the files directly in the plug-in's preset folder, named as the list shows them.
    juce::StringArray files;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFilesAndDirectories))
        files.add (entry.getFile().getFileName());
    juce::StringArray expectedFiles;
    for (const auto& [label, file] : factory)
        expectedFiles.add (label + ".vstpreset");
    files.sort (false);
    expectedFiles.sort (false);
    ASSERT_EQ (files, expectedFiles);

    for (const auto& [label, file] : factory)
    {
        SCOPED_TRACE (label);
        juce::MemoryBlock preset;
        ASSERT_TRUE (folder.getChildFile (label + ".vstpreset").loadFileAsData (preset));
        expectFactoryRelativeSamples (preset, file);

        const auto kick = loadKick (PluginFormatKind::vst3);
        ASSERT_NE (kick, nullptr);
        expectToolKick (*kick, label,
                        [&]
                        { EXPECT_TRUE (juce::VST3PluginFormat::setStateFromVSTPresetFile (&kick->plugin(), preset)); });
    }
}

TEST (HostFactoryPresets, EveryLv2PresetIsListedForThePlugInAndPlaysItsFactoryPresetsKick)
{
    const ScopedFactoryContent installedElsewhere;
    const auto factory = factoryPresetsByLabel();
    const auto presets = readLv2Presets (lv2PresetBundle);

    juce::StringArray labels, expectedLabels;
    for (const auto& preset : presets)
        labels.add (preset.label);
    for (const auto& [label, file] : factory)
        expectedLabels.add (label);
    labels.sort (false);
    expectedLabels.sort (false);
    ASSERT_EQ (labels, expectedLabels);

    // The host finds them with the plug-in, among its programs.
    {
        const auto kick = loadKick (PluginFormatKind::lv2);
        ASSERT_NE (kick, nullptr);
        juce::StringArray programs;
        for (int i = 0; i < kick->plugin().getNumPrograms(); ++i)
            programs.add (kick->plugin().getProgramName (i));
        for (const auto& label : expectedLabels)
            EXPECT_TRUE (programs.contains (label)) << label << " is not among " << programs.joinIntoString (", ");
    }

    for (const auto& preset : presets)
    {
        SCOPED_TRACE (preset.label);
        EXPECT_EQ (preset.appliesTo, THUDMOR_LV2_PLUGIN_URI);
        const auto propertyStart = preset.stateText.indexOf (":StateString>");
        ASSERT_GE (propertyStart, 0) << preset.stateText;
        juce::MemoryBlock blob;
        ASSERT_TRUE (blob.fromBase64Encoding (preset.stateText.substring (propertyStart)
                                                  .fromFirstOccurrenceOf ("\"", false, false)
                                                  .upToFirstOccurrenceOf ("\"", false, false)));
        expectFactoryRelativeSamples (blob, factory.at (preset.label));

        const auto kick = loadKick (PluginFormatKind::lv2);
        ASSERT_NE (kick, nullptr);
        expectToolKick (*kick, preset.label,
                        [&] {
                            kick->setHostState (
                                juce::MemoryBlock (preset.stateText.toRawUTF8(), preset.stateText.getNumBytesAsUTF8()));
                        });
    }
}
