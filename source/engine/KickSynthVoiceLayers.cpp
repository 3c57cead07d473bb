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

} // namespace

// Each layer's playing part of the chunk, its linear decay and its gain.
void KickSynthVoice::prepareLayers (Run& run) const noexcept
{
    auto& c = run.chunk;
    const auto& call = run.call;
    if (call.layerSolo[0] || call.layerSolo[1])
        return; // played sample by sample

    c.layersWhole = false;
    for (size_t layer = 0; layer < 2; ++layer)
        c.layerPlaying[layer] =
            call.layerPlays[layer] ? playingRun (run.state.players[layer], note.pitchRatios[layer], c.count) : 0;
    if (c.layerPlaying[0] == 0 && c.layerPlaying[1] == 0)
        return;

    const auto whole = [&c] (int playing) { return playing == 0 || playing == c.count; };
    c.layersWhole = whole (c.layerPlaying[0]) && whole (c.layerPlaying[1]);
    prepareGatheredLayers (run);
}

// The layers' decay times their gain, as one factor per sample that the filter kernel applies
// to its output (in layerEnvelope), and their audio for the samples each plays.
void KickSynthVoice::prepareGatheredLayers (Run& run) const noexcept
{
    auto& c = run.chunk;
    const auto& call = run.call;
    const auto n = (size_t) c.count;
    const size_t padded = (n + 3) & ~size_t (3); // lanes past the end are computed, never used

    const auto steady = [&call] (size_t layer)
    { return call.layerGain[layer].isSteady() && call.layerDecay[layer].isSteady(); };
    if (steady (0) && steady (1))
    {
        // A layer that does not play gets a gain of 0 (and any decay that divides).
        float decays[2], gains[2];
        for (size_t layer = 0; layer < 2; ++layer)
        {
            const bool plays = c.layerPlaying[layer] > 0;
            decays[layer] = plays ? call.layerDecay[layer].getFirstValue() : 1.0f;
            gains[layer] = plays ? call.layerGain[layer].getFirstValue() : 0.0f;
        }
        kernels->layerScales (&c.time[1], decays, gains, asFloats (c.layerEnvelope), c.count);
        gatherLayerInput (run);
        return;
    }

    std::array<Chunk::Values<float>, 2> scale;
    for (size_t layer = 0; layer < 2; ++layer)
    {
        auto& out = scale[layer];
        const auto& gain = call.layerGain[layer];
        const auto& decay = call.layerDecay[layer];
        if (c.layerPlaying[layer] == 0)
        {
            std::fill (out.begin(), out.begin() + (std::ptrdiff_t) padded, 0.0f);
            continue;
        }
        Chunk::Values<float> gains, decays;
        gain.fill (params, c.start, c.count, gains.data());
        decay.fill (params, c.start, c.count, decays.data());
        for (size_t k = 0; k < n; ++k)
        {
            const auto t = (float) c.time[k + 1];
            out[k] = (t > decays[k] ? 0.0f : 1.0f - t / decays[k]) * gains[k];
        }
        std::fill (out.begin() + (std::ptrdiff_t) n, out.begin() + (std::ptrdiff_t) padded, 0.0f);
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
        player.setPosition (SamplePlayer::advanced (positions[layer], ratio, c.count));
        if (c.layerPlaying[layer] == 0)
            continue;
        sources[layer * 2] = player.getAudio (0);
        sources[layer * 2 + 1] = player.getAudio (1);
        stepsByOne = stepsByOne && ratio == 1.0 && positions[layer] == std::trunc (positions[layer])
                     && positions[layer] < 0x1p40 && c.layerPlaying[layer] == n;
    }

    // A layer that ends within the chunk reads zeros after its end.
    int k = 0;
    const auto read = [&] (size_t source, double position)
    {
        return sources[source] != nullptr && k < c.layerPlaying[source / 2]
                   ? sources[source][(size_t) (std::int64_t) position]
                   : 0.0f;
    };
    if (stepsByOne)
    {
        // Index k of the chunk reads position + k.
        std::array<const float*, 4> from{};
        for (size_t i = 0; i < 4; ++i)
            if (sources[i] != nullptr)
                from[i] = sources[i] + (std::int64_t) positions[i / 2];
        k = kernels->gatherFrames (from[0], from[1], from[2], from[3], asFloats (c.layerInput), n);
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
}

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
                player.setPosition (
                    SamplePlayer::advanced (player.getPosition(), run->voice.note.pitchRatios[layer], c.count));
            }
    }

    const int samples = runs[0]->chunk.count;
    std::array<Run*, N> whole{}, partial{};
    size_t numWhole = 0, numPartial = 0;
    for (size_t i = 0; i < count; ++i)
        (filtered[i]->chunk.layersWhole ? whole[numWhole++] : partial[numPartial++]) = filtered[i];

    const auto& kernels = *runs[0]->voice.kernels;
    if (numWhole == 2)
    {
        GatheredLayerStage a (*whole[0]), b (*whole[N - 1]);
        kernels.filterScaledPair (a.coefficients(), a.filterState(), a.audio(), a.scale(), a.frames(), a.mix(),
                                  b.coefficients(), b.filterState(), b.audio(), b.scale(), b.frames(), b.mix(),
                                  samples);
        a.finish();
        b.finish();
    }
    else if (numWhole == 1)
    {
        GatheredLayerStage a (*whole[0]);
        kernels.filterScaled (a.coefficients(), a.filterState(), a.audio(), a.scale(), a.frames(), a.mix(), samples);
        a.finish();
    }

    // A layer ends within the chunk: the filters run up to each end with the layers still
    // playing, and an ending layer's filters keep the state they had at its end.
    for (size_t i = 0; i < numPartial; ++i)
    {
        GatheredLayerStage stage (*partial[i]);
        const auto& stops = partial[i]->chunk.layerPlaying;
        for (int begin = 0; begin < samples;)
        {
            int end = samples;
            for (const int stop : stops)
                if (stop > begin)
                    end = std::min (end, stop);
            const std::array<bool, 2> playing{ stops[0] > begin, stops[1] > begin };
            const auto mix = stage.mixFor (playing);
            const auto offset = (std::ptrdiff_t) (4 * begin);
            kernels.filterScaled (stage.coefficients(), stage.filterState(), stage.audio() + offset,
                                  stage.scale() + offset, stage.frames() + offset, mix.data(), end - begin);
            for (int layer = 0; layer < 2; ++layer)
                if (stops[(size_t) layer] == end)
                    stage.handBack (layer);
            begin = end;
        }
    }
}

template void KickSynthVoice::runLayers (const std::array<Run*, 1>&) noexcept;
template void KickSynthVoice::runLayers (const std::array<Run*, 2>&) noexcept;
