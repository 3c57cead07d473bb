#pragma once

#include "engine/VoiceParameters.h"
#include "engine/dsp/AmplitudeEnvelopes.h"
#include "engine/dsp/BiquadBank.h"
#include "engine/dsp/BodyPitch.h"
#include "engine/dsp/DriveStages.h"
#include "engine/dsp/EnvelopeRuns.h"
#include "engine/dsp/KickFade.h"
#include "engine/dsp/Memo.h"
#include "engine/dsp/Punch.h"
#include "engine/dsp/SamplePlayer.h"
#include "engine/dsp/Shaper.h"
#include "engine/dsp/WaveformTables.h"
#include "engine/simd/VoiceKernels.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>
#include <memory>

class LiveSample;

// One kick: the synthesised body (pitch sweep, oscillator, drive, envelopes), two attack
// sample layers and the output equaliser, rendered a chunk at a time in stages (see
// README.md beside this file; the sample-by-sample reference is in the tests). It reads its
// parameters from what its synthesiser took from the store for the render call. A live
// voice plays the host's notes and reads the parameters through the per-block ramps; an
// offline voice renders the waveform display or the export from the plain values.
class KickSynthVoice final : public juce::SynthesiserVoice
{
public:
    // The parameters are the synthesiser's (VellmarkSynthesiser::getVoiceParameters()); they
    // say whether the voice is live.
    KickSynthVoice (const VoiceParameters& parameters, LiveSample& layer1, LiveSample& layer2, int voiceNumber);
    ~KickSynthVoice() override;

    bool canPlaySound (juce::SynthesiserSound*) override { return true; }
    void startNote (int midiNoteNumber, float velocity, juce::SynthesiserSound*, int pitchWheelPosition) override;
    void stopNote (float velocity, bool allowTailOff) override;
    void pitchWheelMoved (int) override {}
    void controllerMoved (int, int) override {}

    // Adds the voice's output to the buffer: channels 0 and 1, and with split output on a
    // live voice with at least four channels, the attack layers to channels 2 and 3.
    void renderNextBlock (juce::AudioBuffer<float>& outputBuffer, int startSample, int numSamples) override;
    using juce::SynthesiserVoice::renderNextBlock;

    // Renders two voices' calls over the same samples at once, so that the two kicks'
    // recurrences overlap. The buffer receives exactly what the two calls one after the
    // other would add, first's output before second's at every sample.
    static void renderTogether (KickSynthVoice& first, KickSynthVoice& second, juce::AudioBuffer<float>& outputBuffer,
                                int startSample, int numSamples);

    // The instruction set's kernels the voice renders with (getVoiceKernels() unless a test
    // or benchmark picks one). Not while the voice renders.
    void useKernels (const VoiceKernels& set) noexcept { kernels = &set; }

    [[nodiscard]] int getVoiceNumber() const noexcept { return voiceNumber; }
    [[nodiscard]] bool isLiveVoice() const noexcept { return live; }

    // A kick never lasts longer than this plus its fade.
    static constexpr double maximumLengthMs = 9000.0;
    // Per-sample factor of the fade that ends every kick; it ends below 0.001.
    static constexpr float fadeFactor = KickFade::factor;

private:
    // Fixed for the whole note at its first render call.
    struct NoteSettings
    {
        int bodyMode = 0;
        int driveMode = DriveMode::none;
        bool legacy = false;
        std::array<double, 2> pitchRatios{ 1.0, 1.0 };
        double highPassLimit = 0.0;
        double phaseOffset = 0.0;
        double twoPiOverSampleRate = 0.0;
        int boostLength = 0;
    };

    // Everything a sounding kick changes from sample to sample, as one value: the render
    // loop works on a local copy, which nothing the loop calls or writes can reach, so the
    // compiler may keep it in registers.
    struct NoteState
    {
        double timeMs = -1.0; // since note start; -1 while idle
        std::int64_t sampleCounter = 0;
        double phase = 0.0;
        double currentFrequency = 0.0;
        int boostCounter = -1;
        bool tailOff = false;
        int fadeStep = 0; // samples faded so far (KickFade)
        BodyPitch::Tough tough;
        Punch punch;
        EnvelopeRuns::Exponential exponentialEnvelope;
        EnvelopeRuns::Linear linearEnvelope;
        LegacyDistortion legacyDistortion;
        // The output equaliser: hi-shelves, then mid EQs, for left, right, attack left and
        // attack right (the lanes of the chunk's frames).
        BiquadBank shelves, mids;
        std::array<SamplePlayer, 2> players;
    };

    // What a render call reads once, before its samples.
    struct CallSettings
    {
        bool split = false;
        std::array<float*, 4> out{};
        [[nodiscard]] int channels() const noexcept { return split ? 4 : 2; }
        double endFrequency = 0.0;
        double startFrequency = 0.0;
        double sweepMs = 0.0;
        float curve = 0.0f;
        float driveOver6 = 0.0f;
        float velocityGain = 1.0f;
        double msPerSample = 0.0;
        double samplesPerMs = 0.0;

        // Switches and plain values read once per call: a value that another thread writes
        // during a call has no defined arrival sample anyway.
        bool bodyMuted = false; // a layer's solo, or the body off
        std::array<bool, 2> layerSolo{}, layerPlays{};
        float plainDrive = 0.0f;  // the oscillator modes act while it is above 0; the clipper
        bool toughShaper = false; // the shaper's dip is half as wide

        CallRamp attack, hold, decay, deep, cut, position, width, bodyGain, drive;
        // The layers' high-pass filters as the lanes of a bank: layer 1 left and right, then
        // layer 2.
        BiquadBank::Coefficients layerFilters;
        std::array<CallRamp, 2> layerDecay, layerGain;
    };

    void setUpNote (double sampleRate, double endFrequency);
    void prepareCall (CallSettings& call, juce::AudioBuffer<float>& buffer, int first, int last, double sampleRate);
    [[nodiscard]] double getEndFrequency() const noexcept;
    [[nodiscard]] double getEffectiveSampleRate() const noexcept;

    // One voice's render call: its settings, a working copy of its state and the chunk of
    // samples in flight. The stages of several runs can go through a chunk side by side.
    struct Chunk;
    struct Run;
    struct PhaseStage;
    static void runPhasePair (Run& a, Run& b) noexcept;
    struct LayerFilters;
    struct GatheredLayerStage;
    [[nodiscard]] bool beginCall (Run& run, juce::AudioBuffer<float>& buffer, int startSample, int numSamples);
    void endCall (Run& run) noexcept;
    template <size_t N>
    static void renderChunk (const std::array<Run*, N>& runs, int start, int count) noexcept;
    template <size_t N>
    static void renderChunks (const std::array<Run*, N>& runs, int startSample, int numSamples) noexcept;
    template <size_t N>
    static void runLayers (const std::array<Run*, N>& runs) noexcept;
    template <size_t N>
    static void runOutputStages (const std::array<Run*, N>& runs) noexcept;
    [[nodiscard]] static bool canFuseOutputStages (const Run& run) noexcept;
    template <size_t N>
    static void runFusedOutputStages (const std::array<Run*, N>& runs) noexcept;
    struct EqualiserStage;
    template <typename Stage, size_t N>
    static void runSideBySide (const std::array<Run*, N>& runs, int count) noexcept;
    template <typename StageA, typename StageB>
    static void runPair (Run& first, Run& second, int count) noexcept;

    void startChunk (Run& run, int start, int count) const noexcept;
    void runControl (Run& run) const noexcept;
    void runPitch (Run& run) const noexcept;
    void runOscillator (Run& run) const noexcept;
    void runBodyStages (Run& run) const noexcept;
    void prepareLayers (Run& run) const noexcept;
    void prepareGatheredLayers (Run& run) const noexcept;
    void gatherLayerInput (Run& run) const noexcept;
    void runSoloLayers (Run& run) const noexcept;
    void runPostDistortion (Run& run) const noexcept;
    void runFade (Run& run) const noexcept;
    void runPunchAndClipper (Run& run) const noexcept;
    static bool channelsOf (const Run& run, std::array<float*, 4>& out) noexcept;
    template <size_t N>
    static void addToBuffer (const std::array<Run*, N>& runs) noexcept;

    const VoiceParameters& params;
    const VoiceKernels* kernels = &getVoiceKernels();
    std::array<LiveSample*, 2> layers;
    const int voiceNumber;
    const bool live;

    int noteNumber = 0;
    float noteFrequency = 0.0f;
    float velocity = 0.0f;
    bool initPending = false;

    NoteSettings note;
    NoteState state;

    // The filter designs of the last render call.
    struct Designs
    {
        std::array<Memo<BiquadCoefficients, float, double>, 2> layers;
        Memo<BiquadCoefficients, double, double> shelf;
        Memo<BiquadCoefficients, double, double, double> mid;
        Memo<BiquadCoefficients, double> legacy;
    };
    Designs designs;

    WaveformTableSet tables;
    WaveformTable steppedSine;

    // The samples in flight, a host block's worth: kept with the voice rather than on the
    // audio thread's stack, whose size the host chooses.
    std::unique_ptr<Chunk> chunk;
};
