#pragma once

#include "engine/KickSynthVoice.h"

#include <bit>
#include <cstdint>

// The voice renders a call in chunks, stage by stage. The heavy loops (cosine, exponentials,
// power, filters, equaliser) are the processor's vector kernels (VoiceKernels); two voices'
// recurrences (phase, filters) run side by side as the lanes of one vector. Time, the linear
// envelope and every decision (stage changes, fade, layer ends) follow the plain sample-by-
// sample order exactly; the arithmetic in between differs from it by rounding only.
struct KickSynthVoice::Chunk
{
    // A whole common host block in one chunk: each chunk costs every stage a set-up.
    static constexpr int capacity = 256;
    static_assert (capacity <= VoiceKernels::mostOutputSamples);
    using Frame = BiquadBank::Frame;
    template <typename T>
    using Values = std::array<T, capacity>;

    int start = 0; // sample index of the first sample in the host buffer
    int count = 0;
    std::int64_t firstCounter = 0;

    // A ramped parameter at each sample. The chunk stays with its voice, so a steady value
    // laid out by an earlier chunk is still in place: it is not written again.
    struct RampValues
    {
        void fill (const CallRamp& ramp, const VoiceParameters& p, int first, int count) noexcept
        {
            if (! ramp.isSteady())
            {
                ramp.fill (p, first, count, values.data());
                steadyCount = 0;
                return;
            }
            const auto bits = std::bit_cast<std::uint32_t> (ramp.getFirstValue());
            if (bits == steadyBits && count <= steadyCount)
                return;
            ramp.fill (p, first, count, values.data());
            steadyBits = bits;
            steadyCount = count;
        }

        [[nodiscard]] const float* data() const noexcept { return values.data(); }
        [[nodiscard]] float operator[] (size_t k) const noexcept { return values[k]; }

    private:
        Values<float> values;
        std::uint32_t steadyBits = 0;
        int steadyCount = 0; // leading samples holding steadyBits
    };

    // Hold and decay: only the first sample while steady.
    Values<float> hold, decay;
    RampValues deep, cut, bodyGain, drive;

    std::array<double, capacity + 1> time; // time[k] before sample k's advance, time[k + 1] after
    Values<double> noteLength;
    Values<double> frequency;
    Values<float> angle;
    float largestAngle = 0.0f; // a bound on the angles' magnitude
    Values<float> envelope;
    Values<float> x;

    // The layers: how many leading samples each has audio for (whole: all of the chunk or
    // none of it), and per sample their decay envelopes times their gains laid out by the
    // filter bank's lanes (layer 1 twice, layer 2 twice), and their audio (left and right of
    // layer 1, then of layer 2; zeros where a layer does not play).
    std::array<int, 2> layerPlaying{};
    bool layersWhole = false;
    Values<Frame> layerEnvelope;
    Values<Frame> layerInput;
    BiquadBank::Coefficients layerFilters;

    // Left, right, attack left, attack right.
    static constexpr size_t left = 0, right = 1, attackLeft = 2, attackRight = 3;
    Values<Frame> frames;
};

struct KickSynthVoice::Run
{
    explicit Run (KickSynthVoice& v) noexcept
        : voice (v)
        , chunk (*v.chunk)
    {
    }

    KickSynthVoice& voice;
    CallSettings call;
    NoteState state; // written back when the call ends
    bool clearAfterCall = false;
    Chunk& chunk;
};

// One stage object per run goes through the chunk sample by sample, the runs side by side.
template <typename StageA, typename StageB>
forcedinline void KickSynthVoice::runPair (Run& first, Run& second, int count) noexcept
{
    StageA a (first);
    StageB b (second);
    for (int k = 0; k < count; ++k)
    {
        a.process (k);
        b.process (k);
    }
    a.finish();
    b.finish();
}

template <typename Stage, size_t N>
forcedinline void KickSynthVoice::runSideBySide (const std::array<Run*, N>& runs, int count) noexcept
{
    static_assert (N == 1 || N == 2);
    if constexpr (N == 1)
    {
        Stage a (*runs[0]);
        for (int k = 0; k < count; ++k)
            a.process (k);
        a.finish();
    }
    else
    {
        runPair<Stage, Stage> (*runs[0], *runs[1], count);
    }
}

// Layer 1, then layer 2, into the body pair or, with split output, the attack pair. The
// four high-pass filters (layer 1 left and right, layer 2 left and right) run as the four
// lanes of one bank, the state in locals and the coefficients in the chunk; a layer's
// lanes hand their state back when it stops playing, as a filter that does not play keeps
// its state.
struct KickSynthVoice::LayerFilters
{
    using Frame = Chunk::Frame;

    explicit LayerFilters (Run& r) noexcept
        : c (r.chunk)
        , players (r.state.players)
        , toBody (! r.call.split)
    {
        // The coefficients were laid out for the call; the four filters' states (x1, x2, y1,
        // y2 each) become the bank's (the x1 of each filter, and so on): a transposition.
        c.layerFilters = r.call.layerFilters;
        Frame lanes[4];
        transposeFour (stateOf (0, 0), stateOf (0, 1), stateOf (1, 0), stateOf (1, 1), lanes);
        state = { lanes[0], lanes[1], lanes[2], lanes[3] };
    }

    void handBack (int layer) noexcept
    {
        Frame filters[4];
        transposeFour (state.x1, state.x2, state.y1, state.y2, filters);
        for (int channel = 0; channel < 2; ++channel)
        {
            const auto& f = filters[layer * 2 + channel];
            players[(size_t) layer].getFilter (channel).setState ({ f[0], f[1], f[2], f[3] });
        }
    }

    [[nodiscard]] Frame stateOf (size_t layer, int channel) const noexcept
    {
        const auto s = players[layer].getFilter (channel).getState();
        return Frame{ s.x1, s.x2, s.y1, s.y2 };
    }

    Chunk& c;
    std::array<SamplePlayer, 2>& players;
    const bool toBody;
    BiquadBank::State state;
};

// Each layer plays the whole chunk or none of it, its audio gathered: the filters run as a
// kernel over the whole chunk, then the playing layers' output joins the frames.
struct KickSynthVoice::GatheredLayerStage : LayerFilters
{
    explicit GatheredLayerStage (Run& r) noexcept
        : LayerFilters (r)
        , plays{ c.layerPlaying[0] > 0, c.layerPlaying[1] > 0 }
        , masks (mixFor (plays))
    {
    }

    // Layer 1 and then layer 2 join the destination pair (lanes 0 and 1 of the body, 2 and 3
    // with split output); the kernel's output holds layer 1 in lanes 0 and 1 and layer 2 in
    // lanes 2 and 3, and its swapped copy the other way round.
    [[nodiscard]] std::array<unsigned, 12> mixFor (std::array<bool, 2> playing) const noexcept
    {
        constexpr std::array<unsigned, 4> low{ ~0u, ~0u, 0u, 0u }, high{ 0u, 0u, ~0u, ~0u }, none{};
        const std::array<std::array<unsigned, 4>, 3> lanes =
            toBody ? std::array{ playing[0] ? low : none, playing[1] ? low : none, none }
                   : std::array{ none, playing[0] ? high : none, playing[1] ? high : none };
        std::array<unsigned, 12> result{};
        for (size_t i = 0; i < 3; ++i)
            std::copy (lanes[i].begin(), lanes[i].end(), result.begin() + (std::ptrdiff_t) (4 * i));
        return result;
    }

    // The kernel's arguments: the gathered audio in, the frames to join.
    [[nodiscard]] const float* coefficients() const noexcept { return asFloats (c.layerFilters); }
    [[nodiscard]] float* filterState() noexcept { return asFloats (state); }
    [[nodiscard]] const float* audio() const noexcept { return asFloats (c.layerInput); }
    [[nodiscard]] const float* scale() const noexcept { return asFloats (c.layerEnvelope); }
    [[nodiscard]] float* frames() noexcept { return asFloats (c.frames); }
    [[nodiscard]] const unsigned* mix() const noexcept { return masks.data(); }

    void finish() noexcept
    {
        for (int layer = 0; layer < 2; ++layer)
            if (plays[(size_t) layer])
                handBack (layer);
    }

    const std::array<bool, 2> plays;
    const std::array<unsigned, 12> masks;
};
