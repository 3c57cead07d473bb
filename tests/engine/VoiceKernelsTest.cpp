#include "engine/simd/VoiceKernels.h"
#include "engine/VoiceKernelSets.h"
#include "engine/dsp/BiquadBank.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

// The vectorised cosine, exponential and power stand in for cosf, expf and powf in the
// voice. Each is held to 4 ulp of the C library over every argument the voice can give it,
// for every instruction set the processor may pick.
namespace
{

// Distance in representable floats (0 and -0 are one float apart from neither side).
std::int64_t ulpDistance (float a, float b)
{
    const auto ordered = [] (float x) -> std::int64_t
    {
        const auto bits = std::bit_cast<std::int32_t> (x);
        return bits < 0 ? -(std::int64_t) (bits & 0x7fffffff) : (std::int64_t) bits;
    };
    return std::abs (ordered (a) - ordered (b));
}

struct Worst
{
    std::int64_t ulps = 0;
    float argument = 0.0f;
    float expected = 0.0f, got = 0.0f;
};

// Every float from `from` to `to` (same sign, from nearer zero) with the given stride in
// representation, in batches through `kernel`, each result against `library`.
Worst sweep (float from, float to, std::uint32_t stride, const std::function<void (const float*, float*, int)>& kernel,
             const std::function<float (float)>& library)
{
    constexpr int batch = 4096;
    std::vector<float> arguments (batch), results (batch);
    Worst worst;
    const auto first = std::bit_cast<std::uint32_t> (from), last = std::bit_cast<std::uint32_t> (to);
    for (std::uint64_t bits = first; bits <= last;)
    {
        int count = 0;
        for (; count < batch && bits <= last; ++count, bits += stride)
            arguments[(size_t) count] = std::bit_cast<float> ((std::uint32_t) bits);
        kernel (arguments.data(), results.data(), count);
        for (int i = 0; i < count; ++i)
        {
            const float expected = library (arguments[(size_t) i]);
            const auto ulps = ulpDistance (results[(size_t) i], expected);
            if (ulps > worst.ulps)
                worst = { ulps, arguments[(size_t) i], expected, results[(size_t) i] };
        }
    }
    return worst;
}

void expectWithin4Ulp (const Worst& worst, const char* what)
{
    EXPECT_LE (worst.ulps, 4) << what << " (" << worst.argument << ") is " << worst.got << ", the C library gives "
                              << worst.expected;
}
} // namespace

// Oscillator angles: the phase (0 to 2 pi) plus the phase offset (up to 2 pi), and three
// times that for the third-harmonic drive mode.
TEST (VoiceKernels, CosineIsWithin4UlpOfCosfOverTheOscillatorsAngles)
{
    for (const auto* set : voiceKernelSets())
    {
        SCOPED_TRACE (set->name);
        const auto cosine = [set] (const float* x, float* out, int n) { set->cosine (x, out, n); };
        const auto cosf = [] (float x) { return std::cos (x); };
        expectWithin4Ulp (sweep (0x1p-12f, 12.0f * 3.14159265f, 1, cosine, cosf), "cos");
        expectWithin4Ulp (sweep (0.0f, 0x1p-12f, 4099, cosine, cosf), "cos of a small angle");
        // Out-of-range phase settings reach further; the kernel still covers them.
        expectWithin4Ulp (sweep (40.0f, cosineLimit * 0.999f, 101, cosine, cosf), "cos of a large angle");
    }
}

// DIST and the post distortion take e^-|y|; below -87.33 the result is no normal float.
TEST (VoiceKernels, ExponentialIsWithin4UlpOfExpfDownToTheSmallestNormalResult)
{
    for (const auto* set : voiceKernelSets())
    {
        SCOPED_TRACE (set->name);
        const auto exponential = [set] (const float* x, float* out, int n) { set->exponential (x, out, n); };
        const auto expf = [] (float x) { return std::exp (x); };
        expectWithin4Ulp (sweep (-0x1p-24f, -87.33f, 3, exponential, expf), "exp");
        expectWithin4Ulp (sweep (-0.0f, -0x1p-24f, 257, exponential, expf), "exp of a small argument");
    }
}

// ORIG's curve: positions along the sweep from 0 to 1 (the first sample after the start lies
// at least 2^-16 along the longest sweep at 192 kHz), curves across the knob's range and
// beyond.
TEST (VoiceKernels, PowerIsWithin4UlpOfPowfOverTheSweepsPositionsAndCurves)
{
    std::mt19937 random (7702);
    std::vector<float> curves{ 0.0f, 0.01f, 0.35f, 0.5f, 0.9f, 1.0f, 2.0f, 40.0f };
    for (int i = 0; i < 24; ++i)
        curves.push_back (std::uniform_real_distribution<float> (0.01f, 0.9f) (random));

    for (const auto* set : voiceKernelSets())
    {
        SCOPED_TRACE (set->name);
        for (const float curve : curves)
        {
            SCOPED_TRACE (curve);
            const auto power = [set, curve] (const float* x, float* out, int n) { set->power (x, curve, out, n); };
            const auto powf = [curve] (float x) { return std::pow (x, curve); };
            expectWithin4Ulp (sweep (0x1p-16f, 1.0f, curve == 0.9f ? 5 : 211, power, powf), "pow");
            expectWithin4Ulp (sweep (0.0f, 0x1p-16f, 100003, power, powf), "pow of a small position");
        }
    }
}

// The filter kernels for two voices compute each voice exactly as the kernel for one does,
// so that a kick sounds the same whether another one plays beside it.
TEST (VoiceKernels, PairedFiltersComputeEachVoiceAsASingleFilterDoes)
{
    constexpr int n = 61;
    std::mt19937 random (42);
    std::uniform_real_distribution<float> value (-1.0f, 1.0f);
    const auto frames = [&] (int count)
    {
        std::vector<float> v ((size_t) count * 4);
        for (auto& x : v)
            x = value (random);
        return v;
    };
    // Stable low-pass-like sections with different settings per lane.
    const auto coefficients = [&]
    {
        std::vector<float> c (20);
        for (int lane = 0; lane < 4; ++lane)
        {
            const float r = 0.5f + 0.1f * (float) lane, g = 0.2f + 0.05f * value (random);
            c[(size_t) lane] = g;
            c[(size_t) (4 + lane)] = 2.0f * g;
            c[(size_t) (8 + lane)] = g;
            c[(size_t) (12 + lane)] = -2.0f * r * 0.9f;
            c[(size_t) (16 + lane)] = r * r;
        }
        return c;
    };

    for (const auto* set : voiceKernelSets())
    {
        SCOPED_TRACE (set->name);
        const auto cA = coefficients(), cB = coefficients(), cC = coefficients(), cD = coefficients();
        const auto inA = frames (n), inB = frames (n), scaleA = frames (n), scaleB = frames (n);
        const auto stateA = frames (4), stateB = frames (4), stateC = frames (4), stateD = frames (4);
        const std::vector<float> gainA{ 0.5f, 0.6f, 0.7f, 0.8f }, gainB{ 1.1f, 1.2f, 1.3f, 1.4f };

        // Both layers into the body pair of one voice, the second layer into the attack pair of the other.
        const std::vector<unsigned> mixA{ ~0u, ~0u, 0, 0, ~0u, ~0u, 0, 0, 0, 0, 0, 0 },
            mixB{ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, ~0u, ~0u };
        auto pairStateA = stateA, pairStateB = stateB, singleStateA = stateA, singleStateB = stateB;
        const auto framesA = frames (n), framesB = frames (n);
        auto pairA = framesA, pairB = framesB, singleA = framesA, singleB = framesB;
        set->filterScaledPair (cA.data(), pairStateA.data(), inA.data(), scaleA.data(), pairA.data(), mixA.data(),
                               cB.data(), pairStateB.data(), inB.data(), scaleB.data(), pairB.data(), mixB.data(), n);
        set->filterScaled (cA.data(), singleStateA.data(), inA.data(), scaleA.data(), singleA.data(), mixA.data(), n);
        set->filterScaled (cB.data(), singleStateB.data(), inB.data(), scaleB.data(), singleB.data(), mixB.data(), n);
        EXPECT_EQ (pairA, singleA);
        EXPECT_EQ (pairB, singleB);
        EXPECT_EQ (pairStateA, singleStateA);
        EXPECT_EQ (pairStateB, singleStateB);

        // The plain output is a biquad per lane, up to rounding; the mixes add it as the voice
        // adds the layers.
        auto plainA = inA, plainB = inB, plainStateA = stateA, plainStateB = stateB;
        set->filterScaled (cA.data(), plainStateA.data(), inA.data(), scaleA.data(), plainA.data(), nullptr, n);
        set->filterScaled (cB.data(), plainStateB.data(), inB.data(), scaleB.data(), plainB.data(), nullptr, n);
        BiquadBank bank;
        for (int lane = 0; lane < 4; ++lane)
        {
            const auto at = [lane] (const std::vector<float>& v, int frame) { return v[(size_t) (frame * 4 + lane)]; };
            bank.setCoefficients (lane, { at (cA, 0), at (cA, 1), at (cA, 2), at (cA, 3), at (cA, 4) });
            bank.state.x1[lane] = at (stateA, 0);
            bank.state.x2[lane] = at (stateA, 1);
            bank.state.y1[lane] = at (stateA, 2);
            bank.state.y2[lane] = at (stateA, 3);
        }
        for (size_t k = 0; k < (size_t) n; ++k)
        {
            const auto* f = &framesA[k * 4];
            const auto* y = &plainA[k * 4];
            const auto* g = &framesB[k * 4];
            const auto* z = &plainB[k * 4];
            EXPECT_EQ (singleA[k * 4], (f[0] + y[0]) + y[2]);
            EXPECT_EQ (singleA[k * 4 + 1], (f[1] + y[1]) + y[3]);
            EXPECT_EQ (singleA[k * 4 + 2], f[2]);
            EXPECT_EQ (singleB[k * 4 + 2], g[2] + z[2]);
            EXPECT_EQ (singleB[k * 4 + 1], g[1]);

            const auto expected = bank.process (loadLanes (&inA[k * 4])) * loadLanes (&scaleA[k * 4]);
            for (int lane = 0; lane < 4; ++lane)
                EXPECT_NEAR (expected[lane], y[lane], 1.0e-5f) << "sample " << k;
        }

        auto eqA = inA, eqB = inB, oneA = inA, oneB = inB;
        auto shelfA = stateA, midA = stateC, shelfB = stateB, midB = stateD;
        auto oneShelfA = stateA, oneMidA = stateC, oneShelfB = stateB, oneMidB = stateD;
        set->equalisePair (cA.data(), shelfA.data(), cC.data(), midA.data(), gainA.data(), eqA.data(), cB.data(),
                           shelfB.data(), cD.data(), midB.data(), gainB.data(), eqB.data(), n);
        set->equalise (cA.data(), oneShelfA.data(), cC.data(), oneMidA.data(), gainA.data(), oneA.data(), n);
        set->equalise (cB.data(), oneShelfB.data(), cD.data(), oneMidB.data(), gainB.data(), oneB.data(), n);
        EXPECT_EQ (eqA, oneA);
        EXPECT_EQ (eqB, oneB);
        EXPECT_EQ (shelfA, oneShelfA);
        EXPECT_EQ (midB, oneMidB);
    }
}

// The master level and the meter's peak in one pass: every sample scaled and kept finite,
// the peak the largest magnitude wherever it lies in the run (in a full stretch of vectors,
// the vectors after it, or the samples after the last vector).
TEST (VoiceKernels, ScaleAndPeakScalesEverySampleAndFindsTheLargestMagnitude)
{
    constexpr float largest = std::numeric_limits<float>::max();
    for (const auto* set : voiceKernelSets())
        for (const int n : { 0, 1, 7, 8, 31, 32, 33, 40, 255, 256, 257 })
            for (int at = 0; at < n; at += std::max (1, n / 9))
                for (const float loud : { -3.0f, 2.5f, std::numeric_limits<float>::infinity(), NAN })
                {
                    SCOPED_TRACE (::testing::Message()
                                  << set->name << ", " << n << " samples, " << loud << " at " << at);
                    std::vector<float> samples ((size_t) n);
                    for (int i = 0; i < n; ++i)
                        samples[(size_t) i] = 0.5f * std::sin (0.37f * (float) i);
                    samples[(size_t) at] = loud;

                    auto scaled = samples;
                    const float peak = set->scaleAndPeak (scaled.data(), 0.5f, n);

                    float expectedPeak = 0.0f;
                    for (int i = 0; i < n; ++i)
                    {
                        const float value = samples[(size_t) i];
                        const float expected =
                            std::isnan (value) ? largest : std::clamp (value * 0.5f, -largest, largest);
                        ASSERT_EQ (scaled[(size_t) i], expected) << "sample " << i;
                        expectedPeak = std::max (expectedPeak, std::abs (expected));
                    }
                    EXPECT_EQ (peak, expectedPeak);
                }
}
