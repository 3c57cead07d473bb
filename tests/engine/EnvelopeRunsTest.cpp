#include "engine/dsp/EnvelopeRuns.h"
#include "engine/dsp/Accumulation.h"
#include "engine/dsp/AmplitudeEnvelopes.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

// The voice computes the time since note start and the body's envelopes a stretch of samples
// at a time. Time and the linear envelope must be the very values of the sample-by-sample
// loop (decisions such as the 9 s fade hang on them); the exponential envelope may differ by
// rounding, but never with the host's block sizes.

TEST (Accumulation, GivesTheSumsOfAnAdditionPerSampleBitForBit)
{
    struct Case
    {
        double start, step;
        int samples;
    };
    const Case cases[] = {
        { 0.0, 1000.0 / 44100.0, 450000 },
        { 0.0, 1000.0 / 48000.0, 450000 },
        { 0.0, 1000.0 / 14700.0, 200000 },
        { 0.0, 1000.0 / 192000.0, 900000 },
        { 3.0, 1000.0 / 96000.0, 100000 },
        { 1.0, -1.0 / 441.0, 440 },
        { 1.0, -1.0 / 240000.0, 239990 },
        { 1.0, -1.0 / 7.0, 6 },
        { 0.5, 0.0, 100 },
        { 4096.0, 0.0009765625, 100000 }, // additions that are exact anyway
    };
    std::mt19937 random (1);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (testing::Message() << c.start << " + " << c.step);
        double sequential = c.start;
        double current = c.start;
        std::vector<double> out (65);
        for (int done = 0; done < c.samples;)
        {
            const int n = std::min (c.samples - done, 1 + (int) (random() % 64));
            accumulate (current, c.step, out.data(), n);
            for (int k = 1; k <= n; ++k)
            {
                sequential += c.step;
                ASSERT_EQ (out[(size_t) k], sequential) << "after " << done + k << " additions";
            }
            current = out[(size_t) n];
            done += n;
        }
    }
}

namespace
{
// Lengths that change now and then, as a moving knob changes them at the refreshes.
EnvelopeLengths lengthsAt (int refresh, int attack, int hold, int decay)
{
    const int wobble = (refresh / 7) % 3;
    return { attack, hold + wobble, decay + 5 * wobble };
}

struct Shape
{
    const char* name;
    int attack, hold, decay;
};

const Shape shapes[] = {
    { "instant attack, no hold", 0, 0, 300 }, { "attack, hold, decay", 40, 100, 2000 }, { "short decay", 3, 2, 17 },
    { "decay below a sample", 0, 5, 0 },      { "long kick", 48, 72000, 240000 },
};

// Renders `total` samples of a run envelope in stretches cut by the refresh grid and by
// `cuts` (the ends of host blocks), refreshing every 16 samples.
template <typename Run>
std::vector<double> renderRun (const Shape& s, int total, int blockSize)
{
    Run run;
    run.start();
    std::vector<double> out ((size_t) total);
    for (int k = 0; k < total;)
    {
        if (k % 16 == 0)
            run.refresh (lengthsAt (k / 16, s.attack, s.hold, s.decay));
        const int next = std::min ({ total, (k / 16 + 1) * 16, (k / blockSize + 1) * blockSize });
        run.fill (out.data() + k, next - k);
        k = next;
    }
    return out;
}

template <typename Envelope>
std::vector<double> renderReference (const Shape& s, int total)
{
    Envelope envelope;
    envelope.start();
    std::vector<double> out ((size_t) total);
    for (int k = 0; k < total; ++k)
    {
        if (k % 16 == 0)
            envelope.refresh (lengthsAt (k / 16, s.attack, s.hold, s.decay));
        out[(size_t) k] = envelope.next();
    }
    return out;
}
} // namespace

TEST (EnvelopeRuns, LinearGivesTheSampleBySampleValuesBitForBit)
{
    for (const auto& s : shapes)
    {
        SCOPED_TRACE (s.name);
        const int total = s.attack + s.hold + s.decay + 200;
        const auto expected = renderReference<LinearEnvelope> (s, total);
        for (const int block : { 7, 64, 256 })
            EXPECT_EQ (renderRun<EnvelopeRuns::Linear> (s, total, block), expected) << "blocks of " << block;
    }
}

TEST (EnvelopeRuns, ExponentialFollowsTheSampleBySampleValuesWhateverTheBlocks)
{
    for (const auto& s : shapes)
    {
        SCOPED_TRACE (s.name);
        const int total = s.attack + s.hold + s.decay + 200;
        const auto expected = renderReference<ExponentialEnvelope> (s, total);
        const auto whole = renderRun<EnvelopeRuns::Exponential> (s, total, total);
        for (int k = 0; k < total; ++k)
            ASSERT_NEAR (whole[(size_t) k], expected[(size_t) k], 1.0e-13) << "sample " << k;
        for (const int block : { 7, 64, 256 })
            EXPECT_EQ (renderRun<EnvelopeRuns::Exponential> (s, total, block), whole) << "blocks of " << block;
    }
}
