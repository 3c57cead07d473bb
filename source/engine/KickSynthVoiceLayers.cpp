#include "engine/KickSynthVoiceChunk.h"

#include <cmath>

namespace
{
// How many leading samples of a chunk a layer has audio for: positions only grow, so a
// layer plays for a leading part of the chunk and is silent after it.
int playingRun (const SamplePlayer& player, double ratio, int count) noexcept
{
    double position = player.getPosition();
    const double length = player.getLength();
    // Far from the end (the common case) the whole chunk plays: the margin of one sample
    // dwarfs the rounding of count additions.
    if (position + ratio * count + 1.0 < length)
        return count;
    int k = 0;
    for (; k < count && position < length; ++k)
        position += ratio;
    return k;
}

// The position after adding the ratio `count` times, one addition at a time. Where every
// partial sum is a multiple of 2^-10 below 2^40 (whole and simple fractional ratios) each
// addition is exact, and so is the product.
double advanced (double position, double ratio, int count) noexcept
{
    const double scaledRatio = ratio * 1024.0, scaledPosition = position * 1024.0;
    if (scaledRatio == std::trunc (scaledRatio) && scaledPosition == std::trunc (scaledPosition)
        && std::abs (position) + count * std::abs (ratio) < 0x1p40)
        return position + count * ratio;
    for (int k = 0; k < count; ++k)
        position += ratio;
    return position;
}
} // namespace

// Each layer's playing part of the chunk, its linear decay and its gain.
void KickSynthVoice::prepareLayers (Run& run) const noexcept
{
    auto& c = run.chunk;
    const auto& call = run.call;
    const auto n = (size_t) c.count;
    if (call.layerSolo[0] || call.layerSolo[1])
        return; // played sample by sample

    c.layerInputGathered = false;
    for (size_t layer = 0; layer < 2; ++layer)
        c.layerPlaying[layer] =
            call.layerPlays[layer] ? playingRun (run.state.players[layer], note.pitchRatios[layer], c.count) : 0;
    if (c.layerPlaying[0] == 0 && c.layerPlaying[1] == 0)
        return;

    const auto whole = [&c] (int playing) { return playing == 0 || playing == c.count; };
    if (whole (c.layerPlaying[0]) && whole (c.layerPlaying[1]))
    {
        prepareGatheredLayers (run);
        return;
    }

    // Whole runs of four lanes; the values past the chunk's end are never used.
    const size_t padded = (n + 3) & ~size_t (3);
    Chunk::Values<float> t;
    for (size_t k = 0; k < n; ++k)
        t[k] = (float) c.time[k + 1];
    std::fill (t.begin() + (std::ptrdiff_t) n, t.begin() + (std::ptrdiff_t) padded, 0.0f);

    std::array<Chunk::Values<float>, 2> envelope, gain;
    for (size_t layer = 0; layer < 2; ++layer)
    {
        auto& e = envelope[layer];
        auto& g = gain[layer];
        if (c.layerPlaying[layer] == 0)
        {
            std::fill (e.begin(), e.begin() + (std::ptrdiff_t) padded, 0.0f);
            std::fill (g.begin(), g.begin() + (std::ptrdiff_t) padded, 0.0f);
            continue;
        }
        call.layerGain[layer].fill (params, c.start, c.count, g.data());
        call.layerDecay[layer].fill (params, c.start, c.count, e.data());
        std::fill (g.begin() + (std::ptrdiff_t) n, g.begin() + (std::ptrdiff_t) padded, 0.0f);
        std::fill (e.begin() + (std::ptrdiff_t) n, e.begin() + (std::ptrdiff_t) padded, 1.0f);

        // The linear decay, 0 after the decay time.
        for (size_t k = 0; k < padded; k += 4)
        {
            const auto time = loadLanes (&t[k]);
            const auto decay = loadLanes (&e[k]);
            const Lanes falling = 1.0f - time / decay;
            storeLanes (&e[k], time > decay ? Lanes{} : falling);
        }
    }

    for (size_t k = 0; k < padded; k += 4)
    {
        interleavePairs (loadLanes (&envelope[0][k]), loadLanes (&envelope[1][k]), &c.layerEnvelope[k]);
        interleavePairs (loadLanes (&gain[0][k]), loadLanes (&gain[1][k]), &c.layerGain[k]);
    }
}

// Each layer plays the whole chunk or none of it: its decay times its gain, as one factor per
// sample that the filter kernel applies to its output (in layerEnvelope), and its audio.
void KickSynthVoice::prepareGatheredLayers (Run& run) const noexcept
{
    auto& c = run.chunk;
    const auto& call = run.call;
    const auto n = (size_t) c.count;
    const size_t padded = (n + 3) & ~size_t (3); // lanes past the end are computed, never used

    std::array<Chunk::Values<float>, 2> scale;
    for (size_t layer = 0; layer < 2; ++layer)
    {
        auto& out = scale[layer];
        const auto& gain = call.layerGain[layer];
        const auto& decay = call.layerDecay[layer];
        if (c.layerPlaying[layer] == 0)
        {
            std::fill (out.begin(), out.begin() + (std::ptrdiff_t) padded, 0.0f);
        }
        else if (gain.isSteady() && decay.isSteady())
        {
            const float g = gain.getFirstValue(), d = decay.getFirstValue(), inverse = 1.0f / d;
            for (size_t k = 0; k < padded; k += 4)
            {
                // Time after each sample's advance; the linear decay is 0 after the decay time.
                const auto t = toSingle (loadLanes (&c.time[k + 1]), loadLanes (&c.time[k + 3]));
                const Lanes falling = 1.0f - t * inverse;
                storeLanes (&out[k], (t > d ? Lanes{} : falling) * g);
            }
        }
        else
        {
            Chunk::Values<float> gains, decays;
            gain.fill (params, c.start, c.count, gains.data());
            decay.fill (params, c.start, c.count, decays.data());
            for (size_t k = 0; k < n; ++k)
            {
                const auto t = (float) c.time[k + 1];
                out[k] = (t > decays[k] ? 0.0f : 1.0f - t / decays[k]) * gains[k];
            }
        }
    }
    for (size_t k = 0; k < padded; k += 4)
        interleavePairs (loadLanes (&scale[0][k]), loadLanes (&scale[1][k]), &c.layerEnvelope[k]);

    gatherLayerInput (run);
}

// The audio each layer reads in this chunk (it plays all of it) as frames (left and right of
// layer 1, then of layer 2), each position moved on to the chunk's end; zeros for a layer
// that does not play.
void KickSynthVoice::gatherLayerInput (Run& run) const noexcept
{
    auto& c = run.chunk;
    const int n = c.count;
    std::array<const float*, 4> sources{}; // left and right of each layer, at its first index
    bool stepsByOne = true;
    std::array<double, 2> positions{};

    for (size_t layer = 0; layer < 2; ++layer)
    {
        auto& player = run.state.players[layer];
        const double ratio = note.pitchRatios[layer];
        positions[layer] = player.getPosition();
        player.setPosition (advanced (positions[layer], ratio, c.count));
        if (c.layerPlaying[layer] == 0)
            continue;
        sources[layer * 2] = player.getAudio (0);
        sources[layer * 2 + 1] = player.getAudio (1);
        stepsByOne = stepsByOne && ratio == 1.0 && positions[layer] == std::trunc (positions[layer])
                     && positions[layer] < 0x1p40;
    }

    const auto read = [&] (size_t source, double position)
    { return sources[source] != nullptr ? sources[source][(size_t) (std::int64_t) position] : 0.0f; };
    int k = 0;
    if (stepsByOne)
    {
        // Index k of the chunk reads position + k: four frames from four runs of four.
        std::array<const float*, 4> from{};
        for (size_t i = 0; i < 4; ++i)
            if (sources[i] != nullptr)
                from[i] = sources[i] + (std::int64_t) positions[i / 2];
        const auto run4 = [&from] (size_t i, int at)
        { return from[i] != nullptr ? loadLanes (from[i] + at) : Lanes{}; };
        for (; k + 4 <= n; k += 4)
            transposeFour (run4 (0, k), run4 (1, k), run4 (2, k), run4 (3, k), &c.layerInput[(size_t) k]);
        for (auto& position : positions)
            position += k;
    }
    else
    {
        for (; k < n; ++k)
        {
            c.layerInput[(size_t) k] = Chunk::Frame{ read (0, positions[0]), read (1, positions[0]),
                                                     read (2, positions[1]), read (3, positions[1]) };
            positions[0] += note.pitchRatios[0];
            positions[1] += note.pitchRatios[1];
        }
    }
    for (; k < n; ++k, positions[0] += 1.0, positions[1] += 1.0)
        c.layerInput[(size_t) k] = Chunk::Frame{ read (0, positions[0]), read (1, positions[0]), read (2, positions[1]),
                                                 read (3, positions[1]) };
    c.layerInputGathered = true;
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
        BiquadBank bank;
        for (int lane = 0; lane < 4; ++lane)
            bank.load (lane, players[(size_t) lane / 2].getFilter (lane % 2));
        c.layerFilters = bank.coefficients;
        state = bank.state;
    }

    // The filters' output times the decay and gain.
    forcedinline Frame filter (int k, Frame input) noexcept
    {
        return BiquadBank::process (c.layerFilters, state, input) * c.layerEnvelope[(size_t) k]
               * c.layerGain[(size_t) k];
    }

    void handBack (int layer) noexcept
    {
        BiquadBank bank;
        bank.state = state;
        bank.store (layer * 2, players[(size_t) layer].getFilter (0));
        bank.store (layer * 2 + 1, players[(size_t) layer].getFilter (1));
    }

    Chunk& c;
    std::array<SamplePlayer, 2>& players;
    const bool toBody;
    BiquadBank::State state;
};

// Any chunk: a layer may stop playing within it.
struct KickSynthVoice::LayerStage : LayerFilters
{
    explicit LayerStage (Run& r) noexcept
        : LayerFilters (r)
        , stop (c.layerPlaying)
        , ratios (r.voice.note.pitchRatios)
        , audio{ players[0].getAudio (0), players[0].getAudio (1), players[1].getAudio (0), players[1].getAudio (1) }
        , position{ players[0].getPosition(), players[1].getPosition() }
    {
    }

    forcedinline void process (int k) noexcept
    {
        if (k == stop[0])
            handBack (0);
        if (k == stop[1])
            handBack (1);

        const bool one = k < stop[0], two = k < stop[1];
        Frame h{};
        if (one)
        {
            const auto index = (size_t) (std::int64_t) position[0];
            h[0] = audio[0][index];
            h[1] = audio[1][index];
        }
        if (two)
        {
            const auto index = (size_t) (std::int64_t) position[1];
            h[2] = audio[2][index];
            h[3] = audio[3][index];
        }
        position[0] += ratios[0];
        position[1] += ratios[1];
        if (! (one || two))
            return;

        h = filter (k, h);
        // The destination pair in lanes 0 and 1; layer 1 added first, then layer 2.
        auto& frame = c.frames[(size_t) k];
        Frame sum = toBody ? frame : swapPairs (frame);
        if (one)
            sum = sum + h;
        if (two)
            sum = sum + swapPairs (h);
        frame = toBody ? mixPairs (sum, frame) : joinPairs (frame, sum);
    }

    void finish() noexcept
    {
        for (int layer = 0; layer < 2; ++layer)
            if (stop[(size_t) layer] == c.count)
                handBack (layer);
        players[0].setPosition (position[0]);
        players[1].setPosition (position[1]);
    }

    const std::array<int, 2> stop;
    const std::array<double, 2> ratios;
    const float* const audio[4];
    double position[2];
};

// Each layer plays the whole chunk or none of it, its audio gathered: the filters run as a
// kernel over the whole chunk, then the playing layers' output joins the frames.
struct KickSynthVoice::GatheredLayerStage : LayerFilters
{
    explicit GatheredLayerStage (Run& r) noexcept
        : LayerFilters (r)
        , plays{ c.layerPlaying[0] > 0, c.layerPlaying[1] > 0 }
    {
    }

    // The kernel's arguments: filtered in place, the gathered audio becomes the output.
    [[nodiscard]] const float* coefficients() const noexcept { return asFloats (c.layerFilters); }
    [[nodiscard]] float* filterState() noexcept { return asFloats (state); }
    [[nodiscard]] float* audio() noexcept { return asFloats (c.layerInput); }
    [[nodiscard]] const float* scale() const noexcept { return asFloats (c.layerEnvelope); }

    // Layer 1 and then layer 2 added to the destination pair (lanes 0 and 1 of the body, 2
    // and 3 with split output), the other pair kept.
    void mix() noexcept
    {
        const auto add = [this] (auto&& sum)
        {
            for (size_t k = 0; k < (size_t) c.count; ++k)
            {
                auto& frame = c.frames[k];
                const auto h = c.layerInput[k];
                frame = toBody ? mixPairs (sum (frame, h, swapPairs (h)), frame)
                               : mixPairs (frame, sum (frame, swapPairs (h), h));
            }
        };
        if (plays[0] && plays[1])
            add ([] (Frame f, Frame first, Frame second) { return f + first + second; });
        else if (plays[0])
            add ([] (Frame f, Frame first, Frame) { return f + first; });
        else
            add ([] (Frame f, Frame, Frame second) { return f + second; });

        for (int layer = 0; layer < 2; ++layer)
            if (plays[(size_t) layer])
                handBack (layer);
    }

    const std::array<bool, 2> plays;
};

// A solo layer plays its raw sample through SamplePlayer, sample by sample: rare enough
// not to need speed.
void KickSynthVoice::runSoloLayers (Run& run) const noexcept
{
    auto& c = run.chunk;
    const auto& call = run.call;
    const size_t d = call.split ? Chunk::attackLeft : Chunk::left;
    for (int k = 0; k < c.count; ++k)
    {
        const float t = (float) c.time[(size_t) k + 1];
        auto& frame = c.frames[(size_t) k];
        float left = frame[d], right = frame[d + 1];
        for (size_t layer = 0; layer < 2; ++layer)
        {
            SamplePlayer::Settings settings;
            settings.solo = call.layerSolo[layer];
            settings.plays = call.layerPlays[layer];
            if (settings.plays)
            {
                settings.decayMs = call.layerDecay[layer].at (params, c.start + k);
                settings.gain = call.layerGain[layer].at (params, c.start + k);
            }
            run.state.players[layer].render (settings, t, left, right);
        }
        frame[d] = left;
        frame[d + 1] = right;
        run.state.players[0].advance (note.pitchRatios[0]);
        run.state.players[1].advance (note.pitchRatios[1]);
    }
}

template <size_t N>
void KickSynthVoice::runLayers (const std::array<Run*, N>& runs) noexcept
{
    std::array<Run*, N> filtered{};
    size_t count = 0;
    for (auto* run : runs)
    {
        auto& c = run->chunk;
        if (run->call.layerSolo[0] || run->call.layerSolo[1])
            run->voice.runSoloLayers (*run);
        else if (c.layerPlaying[0] > 0 || c.layerPlaying[1] > 0)
            filtered[count++] = run;
        else
            for (size_t layer = 0; layer < 2; ++layer)
            {
                auto& player = run->state.players[layer];
                player.setPosition (advanced (player.getPosition(), run->voice.note.pitchRatios[layer], c.count));
            }
    }

    const int samples = runs[0]->chunk.count;
    std::array<Run*, N> gathered{}, other{};
    size_t numGathered = 0, numOther = 0;
    for (size_t i = 0; i < count; ++i)
        (filtered[i]->chunk.layerInputGathered ? gathered[numGathered++] : other[numOther++]) = filtered[i];

    const auto& kernels = *runs[0]->voice.kernels;
    if (numGathered == 2)
    {
        GatheredLayerStage a (*gathered[0]), b (*gathered[N - 1]);
        kernels.filterScaledPair (a.coefficients(), a.filterState(), a.audio(), a.scale(), a.audio(), b.coefficients(),
                                  b.filterState(), b.audio(), b.scale(), b.audio(), samples);
        a.mix();
        b.mix();
    }
    else if (numGathered == 1)
    {
        GatheredLayerStage a (*gathered[0]);
        kernels.filterScaled (a.coefficients(), a.filterState(), a.audio(), a.scale(), a.audio(), samples);
        a.mix();
    }

    if (numOther == 2)
        runPair<LayerStage, LayerStage> (*other[0], *other[N - 1], samples);
    else if (numOther == 1)
        runSideBySide<LayerStage> (std::array<Run*, 1>{ other[0] }, samples);
}

template void KickSynthVoice::runLayers (const std::array<Run*, 1>&) noexcept;
template void KickSynthVoice::runLayers (const std::array<Run*, 2>&) noexcept;
