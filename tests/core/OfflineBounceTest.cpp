#include "common/LogCapture.h"
#include "common/TestEnvironment.h"
#include "core/StateDocument.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "engine/TestWavFiles.h"

#include <gtest/gtest.h>

// A host that bounces right after opening a project renders faster than real time while the
// loader still decodes the samples the project's state names. Offline, and when preparing, the
// processor waits for them; every kick of the bounce then sounds as playback would.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int kickSpacing = 94 * blockSize; // a second: each kick ends long before the next

// Two sample files at another rate than the host's, so that loading also resamples.
struct SampleFiles
{
    ScopedTestFolder folder{ "bounce-samples" };
    juce::File click = write ("click.wav", 2500.0, 3000);
    juce::File noise = write ("burst.wav", 6100.0, 4000);

    juce::File write (const char* name, double toneHz, int frames) const
    {
        const auto file = folder.get().getChildFile (name);
        const auto bytes = testwav::wavBytes (
            44100.0, 2, frames, 16,
            [toneHz, frames] (int channel, int frame)
            { return (1.0f - (float) frame / (float) frames) * testwav::sine (frame + 7 * channel, toneHz, 44100.0); });
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    }
};

// The processor's state with both layers on and on the attack bus (so their part of the
// kick shows apart from the body), naming the two files, or no samples at all.
juce::MemoryBlock stateNaming (const SampleFiles* files)
{
    VellmarkKick7702AudioProcessor processor;
    juce::MemoryBlock blob;
    processor.getStateInformation (blob);
    auto document = readStateBlob (blob.getData(), (int) blob.getSize());

    auto* floats = document->getChildByName ("float");
    for (auto [key, value] : { std::pair{ "attackoverlay_enable1", 1.0 },
                               { "attackoverlay_enable2", 1.0 },
                               { "body_splitattack", 1.0 },
                               { "attack_decay", 60.0 },
                               { "attack2_decay", 80.0 },
                               { "body_hold", 30.0 },
                               { "body_decay", 150.0 },
                               { "master_level", 1.0 } })
        floats->setAttribute (key, value);

    auto* data = document->getChildByName ("data");
    data->deleteAllChildElements();
    if (files != nullptr)
        for (auto [key, file] : { std::pair{ "attack_file", &files->click }, { "attack2_file", &files->noise } })
            data->createNewChildElement (key)->createNewChildElement ("file")->setAttribute ("name",
                                                                                             file->getFullPathName());
    blob.reset();
    writeStateBlob (*document, blob);
    return blob;
}

void restore (VellmarkKick7702AudioProcessor& processor, const juce::MemoryBlock& state)
{
    processor.setStateInformation (state.getData(), (int) state.getSize());
}

std::unique_ptr<VellmarkKick7702AudioProcessor> preparedProcessor()
{
    auto processor = std::make_unique<VellmarkKick7702AudioProcessor>();
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

// Kicks one second apart, each a note-on at the first sample of a block, all four buses.
juce::AudioBuffer<float> playKicks (VellmarkKick7702AudioProcessor& processor, int kicks)
{
    juce::AudioBuffer<float> all (4, kicks * kickSpacing);
    juce::AudioBuffer<float> block (4, blockSize);
    for (int start = 0; start < all.getNumSamples(); start += blockSize)
    {
        juce::MidiBuffer midi;
        if (start % kickSpacing == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 127), 0);
        block.clear();
        processor.processBlock (block, midi);
        for (int c = 0; c < 4; ++c)
            all.copyFrom (c, start, block, c, 0, blockSize);
    }
    return all;
}

// The kick as a render tool makes it: the state in place before preparing (so no knob
// glides), the samples loaded on the spot.
juce::AudioBuffer<float> referenceKick (const juce::MemoryBlock& state)
{
    VellmarkKick7702AudioProcessor processor;
    restore (processor, state);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    processor.getEngine().loadSamplesNow (KickEngine::live);
    return playKicks (processor, 1);
}

float attackPeak (const juce::AudioBuffer<float>& audio, int from, int length)
{
    return std::max (audio.getMagnitude (2, from, length), audio.getMagnitude (3, from, length));
}

void expectEveryKickIs (const juce::AudioBuffer<float>& kicks, const juce::AudioBuffer<float>& kick)
{
    for (int k = 0; k < kicks.getNumSamples() / kickSpacing; ++k)
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i < kickSpacing; ++i)
                ASSERT_EQ (kicks.getSample (c, k * kickSpacing + i), kick.getSample (c, i))
                    << "kick " << k << ", channel " << c << ", sample " << i;
}
} // namespace

TEST (OfflineBounce, RightAfterARestoreEveryKickHasItsAttackSamples)
{
    const SampleFiles files;
    const auto state = stateNaming (&files);
    const auto kick = referenceKick (state);
    ASSERT_GT (attackPeak (kick, 0, kickSpacing), 0.05f) << "the samples play in the reference";

    // A session with the same knobs but no samples plays in real time; then the host restores
    // the project and bounces at once.
    const auto processor = preparedProcessor();
    restore (*processor, stateNaming (nullptr));
    (void) playKicks (*processor, 1);
    restore (*processor, state);
    processor->setNonRealtime (true);
    expectEveryKickIs (playKicks (*processor, 4), kick);
}

TEST (OfflineBounce, PreparingToPlayWaitsForTheSamplesOfTheRestoredState)
{
    const SampleFiles files;
    const auto state = stateNaming (&files);
    const auto kick = referenceKick (state);

    VellmarkKick7702AudioProcessor processor;
    restore (processor, state);
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    expectEveryKickIs (playKicks (processor, 1), kick);
}

TEST (OfflineBounce, AWaitThatOutlastsItsBoundIsLoggedAndPlaysOn)
{
    const SampleFiles files;
    const auto state = stateNaming (&files);
    const auto kick = referenceKick (state);
    const auto processor = preparedProcessor();
    auto& engine = processor->getEngine();

    // A job that keeps the loader busy until it is released; the samples' jobs queue behind it.
    struct StallingJob final : SampleLoader::Job
    {
        juce::WaitableEvent started, release;
        void run() override
        {
            started.signal();
            release.wait (10000);
        }
    } stall;
    ASSERT_TRUE (engine.getSampleLoader().push (stall));
    engine.getSampleLoader().wake();
    ASSERT_TRUE (stall.started.wait (5000));
    restore (*processor, state);

    LogCapture log;
    EXPECT_FALSE (engine.completePendingLoads (200));
    EXPECT_TRUE (log.containsStart ("completePendingLoads", "ERROR", "Attack samples still loading after 0.2 s"));
    const auto meanwhile = playKicks (*processor, 1);
    EXPECT_NE (attackPeak (meanwhile, 0, kickSpacing), attackPeak (kick, 0, kickSpacing));

    stall.release.signal();
    EXPECT_TRUE (engine.completePendingLoads());
    expectEveryKickIs (playKicks (*processor, 1), kick);
}
