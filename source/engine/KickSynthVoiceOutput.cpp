#include "engine/KickSynthVoiceChunk.h"
#include "engine/dsp/KickFade.h"

// Post distortion (drive mode 9) on the body pair, after the layers.
void KickSynthVoice::runPostDistortion (Run& run) const noexcept
{
    if (note.driveMode != DriveMode::post)
        return;
    auto& c = run.chunk;
    kernels->postSaturate (asFloats (c.frames), c.drive.data(), c.count);
}

// The fade that ends every kick, on the body pair.
void KickSynthVoice::runFade (Run& run) const noexcept
{
    auto& c = run.chunk;
    auto& s = run.state;
    // Time only grows: a kick that is not fading and stays short of the longest length
    // throughout the chunk does not fade in it.
    if (! s.tailOff && ! (c.time[(size_t) c.count] > maximumLengthMs))
        return;

    int k = 0;
    if (! s.tailOff)
        while (! (c.time[(size_t) k + 1] > maximumLengthMs))
            ++k;
    s.tailOff = true;

    const auto* gains = KickFade::gains();
    const int last = KickFade::lastStep();
    // Each sample takes the gain of its step; the gain stays at the last step, which also
    // ends the note (the rest of this call still plays at that gain).
    for (; k < c.count; ++k)
    {
        const float gain = gains[std::min (s.fadeStep, last)];
        c.frames[(size_t) k] *= Chunk::Frame{ gain, gain, 1.0f, 1.0f };
        if (s.fadeStep >= last)
            run.clearAfterCall = true;
        else
            ++s.fadeStep;
    }
}

// Punch on all four lanes during the onset; the clipper on the body pair.
void KickSynthVoice::runPunchAndClipper (Run& run) const noexcept
{
    auto& c = run.chunk;
    auto punch = run.state.punch;
    for (int k = 0; k < c.count && punch.isActive (c.firstCounter + k); ++k)
    {
        const double gain = punch.nextGain();
        auto& frame = c.frames[(size_t) k];
        for (int lane = 0; lane < BiquadBank::lanes; ++lane)
            frame[lane] = (float) (frame[lane] * gain);
    }
    run.state.punch = punch;

    if (note.driveMode == DriveMode::clipper)
    {
        for (size_t k = 0; k < (size_t) c.count; ++k)
        {
            auto& frame = c.frames[k];
            frame[Chunk::left] = DriveStages::clip (frame[Chunk::left], run.call.plainDrive);
            frame[Chunk::right] = DriveStages::clip (frame[Chunk::right], run.call.plainDrive);
        }
    }
}

// Hi-shelf, mid EQ and velocity of one or two voices: left, right and the attack pair as the
// four lanes of each. Without split output the attack lanes compute nothing of use and keep
// their state.
struct KickSynthVoice::EqualiserStage
{
    explicit EqualiserStage (Run& r) noexcept
        : run (r)
        , shelf (r.state.shelves.state)
        , mid (r.state.mids.state)
        , gain{ r.call.velocityGain, r.call.velocityGain, r.call.velocityGain, r.call.velocityGain }
    {
    }

    static void run1 (Run& a) noexcept
    {
        EqualiserStage one (a);
        a.voice.kernels->equalise (one.shelfCoefficients(), asFloats (one.shelf), one.midCoefficients(),
                                   asFloats (one.mid), asFloats (one.gain), asFloats (a.chunk.frames), a.chunk.count);
        one.handBack();
    }

    static void run2 (Run& a, Run& b) noexcept
    {
        EqualiserStage one (a), two (b);
        a.voice.kernels->equalisePair (
            one.shelfCoefficients(), asFloats (one.shelf), one.midCoefficients(), asFloats (one.mid),
            asFloats (one.gain), asFloats (a.chunk.frames), two.shelfCoefficients(), asFloats (two.shelf),
            two.midCoefficients(), asFloats (two.mid), asFloats (two.gain), asFloats (b.chunk.frames), a.chunk.count);
        one.handBack();
        two.handBack();
    }

    [[nodiscard]] const float* shelfCoefficients() const noexcept { return asFloats (run.state.shelves.coefficients); }
    [[nodiscard]] const float* midCoefficients() const noexcept { return asFloats (run.state.mids.coefficients); }

    void handBack() noexcept
    {
        auto& s = run.state;
        if (run.call.split)
        {
            s.shelves.state = shelf;
            s.mids.state = mid;
            return;
        }
        for (auto [to, from] : { std::pair{ &s.shelves.state, &shelf }, std::pair{ &s.mids.state, &mid } })
        {
            to->x1 = mixPairs (from->x1, to->x1);
            to->x2 = mixPairs (from->x2, to->x2);
            to->y1 = mixPairs (from->y1, to->y1);
            to->y2 = mixPairs (from->y2, to->y2);
        }
    }

    Run& run;
    BiquadBank::State shelf, mid;
    const Chunk::Frame gain;
};

// Adds the chunk to the buffer's channels: four samples at a time, the frames turned into
// channel vectors.
void KickSynthVoice::addToBuffer (Run& run) noexcept
{
    const auto& c = run.chunk;
    const int channels = run.call.split ? 4 : 2;
    float* const* out = run.call.out;
    const auto n = (size_t) c.count;

    size_t k = 0;
    if (out[0] != nullptr && out[1] != nullptr && (channels == 2 || (out[2] != nullptr && out[3] != nullptr)))
    {
        for (; k + 4 <= n; k += 4)
        {
            const auto& f = c.frames;
            const auto low01 = __builtin_shufflevector (f[k], f[k + 1], 0, 4, 1, 5);
            const auto low23 = __builtin_shufflevector (f[k + 2], f[k + 3], 0, 4, 1, 5);
            const auto high01 = __builtin_shufflevector (f[k], f[k + 1], 2, 6, 3, 7);
            const auto high23 = __builtin_shufflevector (f[k + 2], f[k + 3], 2, 6, 3, 7);
            const Lanes channel[4] = { joinPairs (low01, low23), mixPairs (swapPairs (low01), low23),
                                       joinPairs (high01, high23), mixPairs (swapPairs (high01), high23) };
            for (int ch = 0; ch < channels; ++ch)
            {
                float* destination = out[ch] + c.start + (int) k;
                storeLanes (destination, loadLanes (destination) + channel[ch]);
            }
        }
    }
    for (; k < n; ++k)
        for (int ch = 0; ch < channels; ++ch)
            if (out[ch] != nullptr)
                out[ch][c.start + (int) k] += c.frames[k][ch];
}

template <size_t N>
void KickSynthVoice::runOutputStages (const std::array<Run*, N>& runs) noexcept
{
    runLayers (runs);
    for (auto* run : runs)
    {
        run->voice.runPostDistortion (*run);
        run->voice.runFade (*run);
        run->voice.runPunchAndClipper (*run);
    }

    if constexpr (N == 2)
        EqualiserStage::run2 (*runs[0], *runs[1]);
    else
        EqualiserStage::run1 (*runs[0]);

    for (auto* run : runs)
        addToBuffer (*run);
}

template void KickSynthVoice::runOutputStages (const std::array<Run*, 1>&) noexcept;
template void KickSynthVoice::runOutputStages (const std::array<Run*, 2>&) noexcept;
