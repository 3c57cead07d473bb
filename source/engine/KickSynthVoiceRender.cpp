#include "engine/KickSynthVoiceChunk.h"

#include "engine/dsp/Accumulation.h"
#include "engine/simd/DoubleLaneTests.h"

#include <cmath>
#include <numbers>

namespace
{
constexpr double twoPi = 2.0 * std::numbers::pi;
constexpr int toughMode = 1;
// The cosine enters the drive stages at about -3 dB: 0.707 exactly, not 1 / sqrt 2, since the
// kick's level depends on these digits.
constexpr float bodyLevel = 0.707f;

// After an increment took the phase out of (0, 2 pi]: back into it.
void wrapPhase (double& phase) noexcept
{
    if (phase > twoPi)
        phase -= twoPi;
    if (phase <= 0.0)
        phase += twoPi;

    // Only a frequency far beyond any the knobs reach can carry the phase this far; fold
    // it back before the angle loses all precision.
    if (std::abs (phase) > 1.0e6)
    {
        phase = std::fmod (phase, twoPi);
        if (phase <= 0.0)
            phase += twoPi;
    }
}

void advancePhase (double& phase, double increment) noexcept
{
    phase += increment;
    if (! (phase > 0.0 && phase <= twoPi)) // the usual case needs no correction
        wrapPhase (phase);
}
} // namespace

// Time, the envelope lengths every 16 samples, the envelopes, the kick's length and
// crossfade, and TOUGH's pitch.
void KickSynthVoice::runControl (Run& run) const noexcept
{
    auto& c = run.chunk;
    auto& s = run.state;
    const auto& call = run.call;
    const int n = c.count;

    accumulate (s.timeMs, call.msPerSample, c.time.data(), n);
    s.timeMs = c.time[(size_t) n];

    // The kick's length and the crossfade: one for the chunk while hold and decay rest.
    const bool steady = call.hold.isSteady() && call.decay.isSteady();
    // Resting ramps are only at the first sample (startChunk).
    const auto hold = [&] (size_t k) { return c.hold[call.hold.isSteady() ? 0 : k]; };
    const auto decay = [&] (size_t k) { return c.decay[call.decay.isSteady() ? 0 : k]; };
    const auto fade = EnvelopeCrossfade::forLength (c.hold[0], c.decay[0], note.legacy);
    if (steady)
        c.noteLength[0] = fade.noteLength;
    else
        for (size_t k = 0; k < (size_t) n; ++k)
            c.noteLength[k] = EnvelopeCrossfade::forLength (hold (k), decay (k), note.legacy).noteLength;

    // The envelopes up to each refresh of their lengths; a stretch where both hold (or have
    // ended) is one value.
    Chunk::Values<double> exponential, linear;
    const bool steadyLengths = steady && call.attack.isSteady();
    const auto restingLengths =
        EnvelopeLengths::fromTimes (call.attack.getFirstValue(), c.hold[0], c.decay[0], call.samplesPerMs);
    for (int k = 0; k < n;)
    {
        const auto phase = (int) ((c.firstCounter + k) & 15);
        if (phase == 0)
        {
            const auto lengths =
                steadyLengths ? restingLengths
                              : EnvelopeLengths::fromTimes (call.attack.at (params, c.start + k), hold ((size_t) k),
                                                            decay ((size_t) k), call.samplesPerMs);
            s.linearEnvelope.refresh (lengths);
            s.exponentialEnvelope.refresh (lengths);
        }
        const int next = std::min (n, k + 16 - phase);
        double e = 0.0, f = 0.0;
        if (steady && s.exponentialEnvelope.staysAt (next - k, e) && s.linearEnvelope.staysAt (next - k, f))
        {
            s.exponentialEnvelope.skip (next - k);
            s.linearEnvelope.skip (next - k);
            std::fill (c.envelope.begin() + k, c.envelope.begin() + next, fade.mix (e, f));
        }
        else
        {
            s.exponentialEnvelope.fill (exponential.data() + k, next - k);
            s.linearEnvelope.fill (linear.data() + k, next - k);
            for (int i = k; i < next; ++i)
                c.envelope[(size_t) i] =
                    (steady ? fade : EnvelopeCrossfade::forLength (hold ((size_t) i), decay ((size_t) i), note.legacy))
                        .mix (exponential[(size_t) i], linear[(size_t) i]);
        }
        k = next;
    }

    if (note.bodyMode == toughMode)
        for (size_t k = 0; k < (size_t) n; ++k)
            c.frequency[k] = s.tough.next();
}

// The oscillator's phase and angle.
struct KickSynthVoice::PhaseStage
{
    explicit PhaseStage (Run& r) noexcept
        : run (r)
        , c (r.chunk)
        , phase (r.state.phase)
        , offset (r.voice.note.phaseOffset)
        , scale (r.voice.note.twoPiOverSampleRate)
    {
    }

    forcedinline void process (int k) noexcept
    {
        c.angle[(size_t) k] = (float) (phase + offset);
        advancePhase (phase, c.frequency[(size_t) k] * scale);
        largest = std::max (largest, std::abs (phase));
    }

    void finish() noexcept
    {
        run.state.phase = phase;
        run.state.currentFrequency = c.frequency[(size_t) c.count - 1];
        // The angles are the phases before each advance: the first is the state's, the rest
        // were tracked.
        c.largestAngle = (float) (std::abs (offset) + largest);
    }

    Run& run;
    Chunk& c;
    double phase;
    const double offset, scale;
    double largest = std::abs (phase);
};

// Two voices' phases as the two lanes of a vector: each lane does exactly what PhaseStage
// does for its voice.
void KickSynthVoice::runPhasePair (Run& a, Run& b) noexcept
{
    auto& ca = a.chunk;
    auto& cb = b.chunk;
    DoubleLanes phase{ a.state.phase, b.state.phase };
    const DoubleLanes offset{ a.voice.note.phaseOffset, b.voice.note.phaseOffset };
    const DoubleLanes scale{ a.voice.note.twoPiOverSampleRate, b.voice.note.twoPiOverSampleRate };
    const auto magnitude = [] (DoubleLanes v) { return (DoubleLanes) ((LongLanes) v & 0x7fffffffffffffffLL); };
    DoubleLanes largest = magnitude (phase);

    for (size_t k = 0; k < (size_t) ca.count; ++k)
    {
        const auto angle = __builtin_convertvector(phase + offset, float __attribute__ ((vector_size (8))));
        ca.angle[k] = angle[0];
        cb.angle[k] = angle[1];
        phase += DoubleLanes{ ca.frequency[k], cb.frequency[k] } * scale;
        if (! bothLanes (insideLeftOpen (phase, 0.0, twoPi))) // the usual case needs no correction
            for (int lane = 0; lane < 2; ++lane)
            {
                double p = phase[lane];
                if (! (p > 0.0 && p <= twoPi))
                    wrapPhase (p);
                phase[lane] = p;
            }
        largest = largerLanes (largest, magnitude (phase));
    }

    for (auto [run, lane] : { std::pair{ &a, 0 }, std::pair{ &b, 1 } })
    {
        auto& c = run->chunk;
        run->state.phase = phase[lane];
        run->state.currentFrequency = c.frequency[(size_t) c.count - 1];
        c.largestAngle = (float) (std::abs (offset[lane]) + largest[lane]);
    }
}

void KickSynthVoice::startChunk (Run& run, int start, int count) const noexcept
{
    auto& c = run.chunk;
    const auto& call = run.call;
    c.start = start;
    c.count = count;
    c.firstCounter = run.state.sampleCounter;
    // Resting hold and decay are read at the first sample only.
    for (auto [ramp, values] : { std::pair{ &call.hold, &c.hold }, std::pair{ &call.decay, &c.decay } })
    {
        if (ramp->isSteady())
            (*values)[0] = ramp->getFirstValue();
        else
            ramp->fill (params, start, count, values->data());
    }
    c.deep.fill (call.deep, params, start, count);
    if (! call.cut.isSteady() || call.cut.getFirstValue() > 0.0f)
        c.cut.fill (call.cut, params, start, count); // else the shaper is off
    c.bodyGain.fill (call.bodyGain, params, start, count);
    if (note.driveMode == DriveMode::dist || note.driveMode == DriveMode::post)
        c.drive.fill (call.drive, params, start, count);
}

// ORIG's power curve, then the drop of "deep".
void KickSynthVoice::runPitch (Run& run) const noexcept
{
    auto& c = run.chunk;
    const auto& call = run.call;
    if (note.bodyMode != toughMode)
    {
        // BodyPitch::orig: no sweep time, no curve; a negative curve acts as 0.
        if (call.sweepMs > 0.0)
            kernels->origPitch (c.time.data(), call.startFrequency, call.endFrequency, call.sweepMs,
                                std::max (call.curve, 0.0f), c.frequency.data(), c.count);
        else
            std::fill (c.frequency.begin(), c.frequency.begin() + c.count, call.endFrequency);
    }
    kernels->deepDrop (c.time.data(), c.noteLength.data(), call.hold.isSteady() && call.decay.isSteady(), c.deep.data(),
                       c.frequency.data(), c.count);
}

// The cosine, the oscillator's drive modes and the high-pass limit; silent while a layer
// is solo or the body is off (phase and envelopes run on).
void KickSynthVoice::runOscillator (Run& run) const noexcept
{
    auto& c = run.chunk;
    const auto& call = run.call;
    const auto n = (size_t) c.count;
    if (call.bodyMuted)
    {
        std::fill (c.x.begin(), c.x.begin() + (std::ptrdiff_t) n, 0.0f);
        return;
    }

    // Only phase settings far outside the knob's range reach angles beyond the kernel's.
    if (c.largestAngle < cosineLimit)
        kernels->cosine (c.angle.data(), c.x.data(), c.count);
    else
        for (size_t k = 0; k < n; ++k)
            c.x[k] = std::cos (c.angle[k]);

    // The oscillator's drive modes act only while the drive is above 0.
    const int table = DriveMode::tableFor (note.driveMode);
    if (call.plainDrive > 0.0f)
    {
        if (note.driveMode == DriveMode::thirdHarmonic)
            for (size_t k = 0; k < n; ++k)
                c.x[k] = DriveStages::addThirdHarmonic (c.x[k], c.angle[k], call.driveOver6);
        else if (table >= 0)
        {
            const auto& values = table == 0 ? steppedSine : tables[(size_t) table - 1];
            for (size_t k = 0; k < n; ++k)
                c.x[k] = DriveStages::blend (c.x[k], values, c.angle[k], call.driveOver6);
        }
    }

    // Without a limit the gain is exactly 1.
    if (note.highPassLimit != 0.0)
        kernels->highPassLimit (c.frequency.data(), note.highPassLimit, c.x.data(), c.count);
}

// TOUGH's onset boost, the shaper's dip, DIST, and the envelope and body gain.
void KickSynthVoice::runBodyStages (Run& run) const noexcept
{
    auto& c = run.chunk;
    const auto& call = run.call;
    const int n = c.count;

    int boostCounter = run.state.boostCounter;
    const bool boosts = note.bodyMode == toughMode && boostCounter >= 0;
    const bool shapes = ! call.cut.isSteady() || call.cut.getFirstValue() > 0.0f;
    int k = 0;
    // Most chunks only scale by the body level: four samples at a time.
    if (! boosts && ! shapes)
        for (; k + 4 <= n; k += 4)
            storeLanes (&c.x[(size_t) k], loadLanes (&c.x[(size_t) k]) * bodyLevel);
    for (; k < n; ++k)
    {
        float x = c.x[(size_t) k];

        // The first 5 ms of TOUGH: up to twice as loud, hard-limited.
        if (note.bodyMode == toughMode && boostCounter >= 0)
        {
            --boostCounter;
            const float boost = note.boostLength > 0 ? (float) boostCounter / (float) note.boostLength + 1.0f : 1.0f;
            x = std::clamp (x * boost, -1.0f, 1.0f);
        }
        x *= bodyLevel;

        const float cut = shapes ? c.cut[(size_t) k] : 0.0f;
        if (cut > 0.0f)
            x = (float) (x
                         * Shaper::gain (cut, call.position.at (params, c.start + k),
                                         call.width.at (params, c.start + k), call.toughShaper, c.time[(size_t) k]));
        c.x[(size_t) k] = x;
    }
    run.state.boostCounter = boostCounter;

    if (note.driveMode == DriveMode::dist)
        kernels->saturate (c.x.data(), c.drive.data(), n);
    else if (note.driveMode == DriveMode::legacyDist)
    {
        auto legacy = run.state.legacyDistortion;
        for (size_t i = 0; i < (size_t) n; ++i)
            c.x[i] = legacy.process (c.x[i], call.plainDrive, c.time[i]);
        run.state.legacyDistortion = legacy;
    }

    // The body into both lanes of the body pair, the attack pair empty.
    k = 0;
    for (; k + 4 <= n; k += 4)
    {
        const auto i = (size_t) k;
        const Lanes body = loadLanes (&c.envelope[i]) * loadLanes (c.bodyGain.data() + i) * loadLanes (&c.x[i]);
        const Lanes none{};
        c.frames[i] = __builtin_shufflevector (body, none, 0, 0, 4, 4);
        c.frames[i + 1] = __builtin_shufflevector (body, none, 1, 1, 4, 4);
        c.frames[i + 2] = __builtin_shufflevector (body, none, 2, 2, 4, 4);
        c.frames[i + 3] = __builtin_shufflevector (body, none, 3, 3, 4, 4);
    }
    for (; k < n; ++k)
    {
        const float body = c.envelope[(size_t) k] * c.bodyGain[(size_t) k] * c.x[(size_t) k];
        c.frames[(size_t) k] = Chunk::Frame{ body, body, 0.0f, 0.0f };
    }
}

template <size_t N>
void KickSynthVoice::renderChunk (const std::array<Run*, N>& runs, int start, int count) noexcept
{
    for (auto* run : runs)
        run->voice.startChunk (*run, start, count);
    for (auto* run : runs)
    {
        run->voice.runControl (*run);
        run->voice.runPitch (*run);
    }
    if constexpr (N == 2)
        runPhasePair (*runs[0], *runs[1]);
    else
        runSideBySide<PhaseStage> (runs, count);
    for (auto* run : runs)
    {
        run->voice.runOscillator (*run);
        run->voice.runBodyStages (*run);
        run->voice.prepareLayers (*run);
    }
    runOutputStages (runs);
    for (auto* run : runs)
        run->state.sampleCounter += count;
}

template <size_t N>
void KickSynthVoice::renderChunks (const std::array<Run*, N>& runs, int startSample, int numSamples) noexcept
{
    for (int start = startSample; start < startSample + numSamples; start += Chunk::capacity)
        renderChunk (runs, start, std::min (Chunk::capacity, startSample + numSamples - start));
}

bool KickSynthVoice::beginCall (Run& run, juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    if (! isVoiceActive())
    {
        state.timeMs = -1.0;
        return false;
    }
    if (state.timeMs < 0.0 || numSamples <= 0)
        return false;

    const double sampleRate = getEffectiveSampleRate();
    auto& call = run.call;
    call.split = live && buffer.getNumChannels() >= 4 && params.plainIsOn (Param::bodySplitAttack);
    call.endFrequency = getEndFrequency();
    if (initPending)
        setUpNote (sampleRate, call.endFrequency);
    prepareCall (call, buffer, startSample, startSample + numSamples - 1, sampleRate);
    run.state = state;
    return true;
}

void KickSynthVoice::endCall (Run& run) noexcept
{
    state = run.state;
    if (run.clearAfterCall)
        clearCurrentNote();
}

void KickSynthVoice::renderNextBlock (juce::AudioBuffer<float>& buffer, int startSample, int numSamples)
{
    const juce::ScopedNoDenormals noDenormals;
    Run run (*this);
    if (! beginCall (run, buffer, startSample, numSamples))
        return;
    renderChunks (std::array<Run*, 1>{ &run }, startSample, numSamples);
    endCall (run);
}

void KickSynthVoice::renderTogether (KickSynthVoice& first, KickSynthVoice& second, juce::AudioBuffer<float>& buffer,
                                     int startSample, int numSamples)
{
    const juce::ScopedNoDenormals noDenormals;
    Run one (first), two (second);
    const bool firstPlays = first.beginCall (one, buffer, startSample, numSamples);
    const bool secondPlays = second.beginCall (two, buffer, startSample, numSamples);

    if (firstPlays && secondPlays)
        renderChunks (std::array<Run*, 2>{ &one, &two }, startSample, numSamples);
    else if (firstPlays || secondPlays)
        renderChunks (std::array<Run*, 1>{ firstPlays ? &one : &two }, startSample, numSamples);

    if (firstPlays)
        first.endCall (one);
    if (secondPlays)
        second.endCall (two);
}
