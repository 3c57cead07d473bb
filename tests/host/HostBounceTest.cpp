#include "common/TestEnvironment.h"
#include "host/AudioChecks.h"
#include "host/HostFormatTest.h"
#include "host/KickStates.h"
#include "tools/ToolProcess.h"

#include <juce_audio_formats/juce_audio_formats.h>

// A host that bounces right after restoring a project renders faster than real time while
// the plug-in's loader still decodes the state's samples. Switched to offline rendering, the
// plug-in waits for them: every kick of the bounce is the render tool's kick of that state.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int blocksApart = 94; // a second: each kick ends long before the next
constexpr int kickSpacing = blocksApart * blockSize;

// Both layers on with their embedded samples. The knobs the host glides from block to block
// keep the values the instance starts with, so no kick of the bounce glides where the tool's
// does not.
std::unique_ptr<juce::XmlElement> bounceState()
{
    ValueOverrides overrides{ { "attackoverlay_enable1", 1.0f },
                              { "attackoverlay_enable2", 1.0f },
                              { "tweaks_attack2pitch", 5.0f },
                              { "tweaks_eqgain", 4.0f } };
    for (const auto* key : { "attack_decay", "attack_gain", "attack2_decay", "attack2_gain", "body_attack", "body_hold",
                             "body_decay", "body_deep", "tweaks_time", "tweaks_width", "tweaks_cut", "tweaks_bodygain",
                             "waveform_drive", "master_level" })
        overrides.emplace_back (key, userDefaultValue (key));
    return makeKickState (overrides, true);
}

// The render tool's kick of the state, as a preset file, in a 32-bit float WAV file.
juce::AudioBuffer<float> renderToolKick (const juce::XmlElement& state, juce::String& problem)
{
    const ScopedTestFolder folder ("bounce");
    const auto preset = folder.get().getChildFile ("Bounce.preset");
    const auto wav = folder.get().getChildFile ("bounce.wav");
    state.writeTo (preset);

    const auto run = runTool (THUDMOR_RENDER_TOOL,
                              { preset.getFullPathName(), "-o", wav.getFullPathName(), "--rate", "48000", "--bits",
                                "32", "--length", juce::String (kickSpacing / sampleRate, 12) },
                              juce::ChildProcess::wantStdErr);
    juce::AudioBuffer<float> audio;
    juce::WavAudioFormat format;
    std::unique_ptr<juce::AudioFormatReader> reader (format.createReaderFor (wav.createInputStream().release(), true));
    if (run.exitCode != 0 || reader == nullptr)
    {
        problem = "thudmor-render: " + run.output;
        return audio;
    }
    audio.setSize ((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}

// Kicks a second apart, each a note-on at the first sample of a block, on all four channels.
juce::AudioBuffer<float> playKicks (juce::AudioPluginInstance& plugin, int kicks)
{
    juce::AudioBuffer<float> all (4, kicks * kickSpacing);
    juce::AudioBuffer<float> block (4, blockSize);
    for (int b = 0; b < kicks * blocksApart; ++b)
    {
        juce::MidiBuffer midi;
        if (b % blocksApart == 0)
            midi = noteOn();
        block.clear();
        plugin.processBlock (block, midi);
        for (int c = 0; c < 4; ++c)
            all.copyFrom (c, b * blockSize, block, c, 0, blockSize);
    }
    return all;
}
} // namespace

class HostBounce : public HostFormatTest
{
};

TEST_P (HostBounce, FourKicksBouncedRightAfterARestoreAreTheRenderToolsKick)
{
    const auto state = bounceState();
    juce::String problem;
    const auto toolKick = renderToolKick (*state, problem);
    ASSERT_EQ (toolKick.getNumSamples(), kickSpacing) << problem;
    ASSERT_EQ (toolKick.getNumChannels(), 2);

    const auto kick = loadKick (sampleRate, blockSize);
    ASSERT_NE (kick, nullptr);
    kick->applyState (*state);
    kick->plugin().setNonRealtime (true);
    const auto bounce = playKicks (kick->plugin(), 4);

    EXPECT_GT (mainPeak (bounce), audiblePeak);
    for (int k = 0; k < 4; ++k)
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < kickSpacing; ++i)
                ASSERT_EQ (bounce.getSample (c, k * kickSpacing + i), toolKick.getSample (c, i))
                    << "kick " << k << ", channel " << c << ", sample " << i;
}

THUDMOR_INSTANTIATE_FOR_BOTH_FORMATS (HostBounce);
