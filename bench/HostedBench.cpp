#include "EmbeddedSample.h"
#include "HostedPlugin.h"
#include "common/TestEnvironment.h"
#include "common/VirtualDisplay.h"

#include <benchmark/benchmark.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>

// The live block through the built VST3 as a host plays it, and a fixed scalar workload to
// read it against on a loaded or different machine. With --open-editor the program is the
// fresh process of the editor benchmark's first open instead.
namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

double fastest (const std::vector<double>& values) { return *std::min_element (values.begin(), values.end()); }

void reportRate (benchmark::State& state, std::int64_t samples)
{
    state.counters["time_per_sample"] =
        benchmark::Counter ((double) samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["realtime_factor"] = benchmark::Counter ((double) samples / sampleRate, benchmark::Counter::kIsRate);
}

// The processor benchmark's kick, set through the plug-in's state as a project restores it:
// both attack layers on with their samples, DIST at drive 2. JUCE's host keeps the plug-in's
// own state blob as the base64 text of the component state in its document.
bool applyLiveBlockState (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);
    const auto host = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    auto* component = host != nullptr ? host->getChildByName ("IComponent") : nullptr;
    juce::MemoryBlock blob;
    if (component == nullptr || ! blob.fromBase64Encoding (component->getAllSubText()))
        return false;
    const auto state = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());
    auto* values = state != nullptr ? state->getChildByName ("float") : nullptr;
    auto* data = state != nullptr ? state->getChildByName ("data") : nullptr;
    if (values == nullptr || data == nullptr)
        return false;

    for (const auto& [key, value] : { std::pair{ "attackoverlay_enable1", 1.0 },
                                      { "attackoverlay_enable2", 1.0 },
                                      { "attack_decay", 800.0 },
                                      { "attack2_decay", 800.0 },
                                      { "waveform_drivemode", 0.0 },
                                      { "waveform_drive", 2.0 },
                                      { "body_hold", 400.0 },
                                      { "body_decay", 600.0 } })
        values->setAttribute (key, value);
    for (const auto& [key, seed] : { std::pair{ "attack_file", 1 }, { "attack2_file", 2 } })
    {
        data->deleteAllChildElementsWithTagName (key);
        data->createNewChildElement (key)->createNewChildElement ("data")->addTextElement (
            embeddedSampleText (seed, sampleRate));
    }

    juce::MemoryBlock changed;
    juce::AudioProcessor::copyXmlToBinary (*state, changed);
    component->deleteAllTextElements();
    component->addTextElement (changed.toBase64Encoding());
    juce::MemoryBlock changedHostState;
    juce::AudioProcessor::copyXmlToBinary (*host, changedHostState);
    plugin.setStateInformation (changedHostState.getData(), (int) changedHostState.getSize());
    return true;
}
} // namespace

std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin (double rate, int block, juce::String& error)
{
    juce::AudioPluginFormatManager formats;
    formats.addFormat (new juce::VST3PluginFormat());
    // This build's bundle, or another one to compare with.
    const auto bundle = juce::SystemStats::getEnvironmentVariable ("THUDMOR_BENCH_VST3", THUDMOR_VST3_BUNDLE);
    juce::OwnedArray<juce::PluginDescription> found;
    formats.getFormat (0)->findAllTypesForFile (found, bundle);
    if (found.isEmpty())
    {
        error = "no plug-in in " + bundle;
        return nullptr;
    }
    return formats.createPluginInstance (*found.getFirst(), rate, block, error);
}

// (a) The processor benchmark's live block through the host: two overlapping kicks, both
// attack layers with a 0.5 s sample, DIST at drive 2, 48 kHz, blocks of 256, both stereo
// output buses. Host and plug-in together, as a DAW's meter would show them.
static void BM_HostedLiveBlockTwoKicks (benchmark::State& state)
{
    juce::String error;
    const auto plugin = loadBuiltPlugin (sampleRate, blockSize, error);
    if (plugin == nullptr || ! applyLiveBlockState (*plugin))
    {
        state.SkipWithError (plugin == nullptr ? error.toRawUTF8() : "the plug-in's state does not read");
        return;
    }
    plugin->prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> buffer (std::max (plugin->getTotalNumOutputChannels(), 4), blockSize);
    juce::MidiBuffer midi;
    midi.ensureSize (256);
    // An offline block waits for the state's samples; the benchmark then plays in real time.
    plugin->setNonRealtime (true);
    plugin->processBlock (buffer, midi);
    plugin->setNonRealtime (false);

    // A new kick every 4000 samples; the previous one fades for about 4930 samples.
    constexpr int kickEvery = 4000;
    int sinceKick = kickEvery;
    std::int64_t samples = 0;
    for (auto _ : state)
    {
        midi.clear();
        if (sinceKick >= kickEvery)
        {
            midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 127), 0);
            sinceKick = 0;
        }
        sinceKick += blockSize;
        plugin->processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
        samples += blockSize;
    }
    reportRate (state, samples);
    plugin->releaseResources();
}
BENCHMARK (BM_HostedLiveBlockTwoKicks)->Unit (benchmark::kMicrosecond)->ComputeStatistics ("min", fastest);

// (b) A fixed scalar workload of about a kick pair's size: per sample two cosines and eight
// biquads in single precision, one sample after the other. Its figure moves with the
// machine and its load as the others do, so (a) over (b) compares runs on different machines.
static void BM_ScalarTwoCosinesEightBiquads (benchmark::State& state)
{
    struct Biquad
    {
        float b0 = 0.2f, b1 = 0.4f, b2 = 0.2f, a1 = -0.6f, a2 = 0.2f;
        float x1 = 0.0f, x2 = 0.0f, y1 = 0.0f, y2 = 0.0f;
        float process (float x) noexcept
        {
            const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = std::exchange (x1, x);
            y2 = std::exchange (y1, y);
            return y;
        }
    };
    std::array<Biquad, 8> filters;
    std::array<float, blockSize> out{};
    double phase1 = 0.0, phase2 = 0.0;
    constexpr double twoPi = 2.0 * std::numbers::pi;
    const double step1 = twoPi * 55.0 / sampleRate, step2 = twoPi * 2500.0 / sampleRate;
    std::int64_t samples = 0;
    for (auto _ : state)
    {
        for (auto& sample : out)
        {
            float left = std::cos ((float) phase1), right = std::cos ((float) phase2);
            phase1 = phase1 + step1 < twoPi ? phase1 + step1 : phase1 + step1 - twoPi;
            phase2 = phase2 + step2 < twoPi ? phase2 + step2 : phase2 + step2 - twoPi;
            for (size_t i = 0; i < 4; ++i)
            {
                left = filters[i].process (left);
                right = filters[i + 4].process (right);
            }
            sample = left + right;
        }
        benchmark::DoNotOptimize (out.data());
        samples += blockSize;
    }
    reportRate (state, samples);
}
BENCHMARK (BM_ScalarTwoCosinesEightBiquads)->Unit (benchmark::kMicrosecond)->ComputeStatistics ("min", fastest);

int main (int argc, char** argv)
{
    // The plug-in reads its presets and settings below HOME: a fresh one for every run.
    const TemporaryHome home;

    const auto mode = argc > 1 ? std::string_view (argv[1]) : std::string_view();
    if (mode == "--open-editor")
        return measureFirstEditorOpen (argc > 2 && std::string_view (argv[2]) == "--welcome-screen");
    // No window here: never lean on another process's display, which may go at any moment.
    VirtualDisplay::refuseBorrowed();

    const juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);
    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
