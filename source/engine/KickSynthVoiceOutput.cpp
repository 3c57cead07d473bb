#include "engine/KickSynthVoiceChunk.h"
#include "engine/dsp/KickFade.h"

#include <algorithm>
#include <optional>

// Post distortion (drive mode 9) on the body pair, after the layers.
void KickSynthVoice::runPostDistortion (Run& run) const noexcept
{
    if (note.driveMode != DriveMode::post)
        return;
    auto& c = run.chunk;
    kernels->postSaturate (asFloats (c.frames), c.drive.data(), c.count);
}

// The fade that ends every kick, on the body and the attack pair alike: a cut kick's
// layers leave the attack bus with it.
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
    // Each sample takes the gain of its step, up to the last step.
    const int fading = std::min (c.count - k, last - s.fadeStep);
    kernels->fadeFrames (gains + s.fadeStep, asFloats (c.frames[(size_t) k]), fading);
    s.fadeStep += fading;
    k += fading;
    // The last step's gain stays and ends the note (the rest of this call still plays at it).
    for (; k < c.count; ++k)
    {
        c.frames[(size_t) k] *= gains[last];
        run.clearAfterCall = true;
    }
}

// Punch on all four lanes during the onset; the clipper on the body pair.
void KickSynthVoice::runPunchAndClipper (Run& run) const noexcept
{
    auto& c = run.chunk;
    auto punch = run.state.punch;
    for (int k = 0; k < c.count && punch.isActive (c.firstCounter + k) && ! punch.isNeutral(); ++k)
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

// The chunk's channels in the host buffer; false where the buffer lacks one of them.
bool KickSynthVoice::channelsOf (const Run& run, std::array<float*, 4>& out) noexcept
{
    bool complete = true;
    for (int ch = 0; ch < run.call.channels(); ++ch)
    {
        const auto c = (size_t) ch;
        complete = complete && run.call.out[c] != nullptr;
        out[c] = run.call.out[c] != nullptr ? run.call.out[c] + run.chunk.start : nullptr;
    }
    return complete;
}

// Adds the chunks to the buffer's channels. Two voices on the same channels go in as one
// sum: in the cleared buffer they render into, the same values as adding one after the
// other, with one pass over the channels instead of two.
template <size_t N>
void KickSynthVoice::addToBuffer (const std::array<Run*, N>& runs) noexcept
{
    std::array<std::array<float*, 4>, N> out{};
    std::array<bool, N> complete{};
    for (size_t i = 0; i < N; ++i)
        complete[i] = channelsOf (*runs[i], out[i]);

    const auto& first = *runs[0];
    if constexpr (N == 2)
    {
        // The same channel pointers: the same channel count too, as the ones past it are null.
        if (complete[0] && out[0] == out[1])
        {
            first.voice.kernels->addFrames (asFloats (first.chunk.frames), asFloats (runs[1]->chunk.frames),
                                            out[0].data(), first.call.channels(), first.chunk.count);
            return;
        }
    }
    for (size_t i = 0; i < N; ++i)
    {
        const auto& c = runs[i]->chunk;
        const int channels = runs[i]->call.channels();
        if (complete[i])
        {
            runs[i]->voice.kernels->addFrames (asFloats (c.frames), nullptr, out[i].data(), channels, c.count);
            continue;
        }
        // A buffer with fewer channels gets those it has.
        for (size_t ch = 0; ch < (size_t) channels; ++ch)
            if (out[i][ch] != nullptr)
                for (size_t k = 0; k < (size_t) c.count; ++k)
                    out[i][ch][k] += c.frames[k][ch];
    }
}

// Whether a run's stages from the layers to the equaliser reduce to the layers' filters, the
// fade and the equaliser for this chunk: no solo, each layer plays all of the chunk or none
// of it, no post distortion, punch or clipper, and the fade (if any) all through the chunk.
bool KickSynthVoice::canFuseOutputStages (const Run& run) noexcept
{
    const auto& c = run.chunk;
    const auto& s = run.state;
    const auto& note = run.voice.note;
    const bool layersWhole = (c.layerPlaying[0] == 0 && c.layerPlaying[1] == 0) || c.layersWhole;
    const bool noFade = ! s.tailOff && ! (c.time[(size_t) c.count] > maximumLengthMs);
    const bool wholeFade = s.tailOff && s.fadeStep + c.count <= KickFade::lastStep();
    return ! run.call.layerSolo[0] && ! run.call.layerSolo[1] && layersWhole && note.driveMode != DriveMode::post
           && note.driveMode != DriveMode::clipper && (s.punch.isNeutral() || ! s.punch.isActive (c.firstCounter))
           && (noFade || wholeFade);
}

template <size_t N>
void KickSynthVoice::runFusedOutputStages (const std::array<Run*, N>& runs) noexcept
{
    std::array<std::optional<GatheredLayerStage>, N> layers;
    std::array<std::optional<EqualiserStage>, N> equalisers;
    std::array<OutputLanes, N> lanes{};
    for (size_t i = 0; i < N; ++i)
    {
        auto& run = *runs[i];
        auto& c = run.chunk;
        auto& lane = lanes[i];
        if (c.layerPlaying[0] > 0 || c.layerPlaying[1] > 0)
        {
            auto& layer = layers[i].emplace (run);
            lane = { layer.coefficients(), layer.filterState(), layer.audio(), layer.scale(), layer.mix() };
        }
        else
        {
            for (size_t n = 0; n < 2; ++n)
            {
                auto& player = run.state.players[n];
                player.setPosition (
                    SamplePlayer::advanced (player.getPosition(), run.voice.note.pitchRatios[n], c.count));
            }
        }
        if (run.state.tailOff)
        {
            lane.fadeGains = KickFade::gains() + run.state.fadeStep;
            run.state.fadeStep += c.count;
        }
        auto& equaliser = equalisers[i].emplace (run);
        lane.shelfCoefficients = equaliser.shelfCoefficients();
        lane.shelfState = asFloats (equaliser.shelf);
        lane.midCoefficients = equaliser.midCoefficients();
        lane.midState = asFloats (equaliser.mid);
        lane.velocityGain = asFloats (equaliser.gain);
        lane.frames = asFloats (c.frames);
    }

    runs[0]->voice.kernels->outputStages (lanes.data(), (int) N, runs[0]->chunk.count);

    for (size_t i = 0; i < N; ++i)
    {
        if (layers[i].has_value())
            layers[i]->finish();
        equalisers[i]->handBack();
    }
}

template <size_t N>
void KickSynthVoice::runOutputStages (const std::array<Run*, N>& runs) noexcept
{
    if (std::all_of (runs.begin(), runs.end(), [] (const Run* run) { return canFuseOutputStages (*run); }))
    {
        runFusedOutputStages (runs);
        addToBuffer (runs);
        return;
    }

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

    addToBuffer (runs);
}

template void KickSynthVoice::runOutputStages (const std::array<Run*, 1>&) noexcept;
template void KickSynthVoice::runOutputStages (const std::array<Run*, 2>&) noexcept;
