/*
 * Tests the kick randomiser on each of its three kinds of proposal. The first test draws 2000
 * proposals per kind from a fixed seed and applies each to a processor's store. It loads the
 * samples at once, renders the kick offline, and checks the kick's length and peak, and that
 * parameters left to the user stay untouched. The second test checks that two generators with one
 * seed give equal proposals and that each value lies within its parameter's range. It also checks
 * that body and attack proposals touch only their own parameters and samples.
 */
#include "core/KickRandomiser.h"
#include "core/KickEngine.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr double renderRate = 44100.0;
constexpr int kicksPerKind = 2000;
// Three seconds at 44100 Hz, which is 132300 samples.
constexpr int longestKickSamples = (int) (3.0 * renderRate);
// A peak of -30 dB, a gain of about 0.0316.
const float quietestPeak = juce::Decibels::decibelsToGain (-30.0f);

using Kind = KickRandomiser::Kind;
constexpr Kind kinds[]{ Kind::body, Kind::attackLayers, Kind::everything };

// The parameters a proposal never touches: the user's level and routing and how notes play.
constexpr Param::Number leftAlone[]{ Param::masterLevel,    Param::bodySplitAttack, Param::masterOneShot,
                                     Param::masterAutoPlay, Param::tweaksVelSens,   Param::tweaksMidiKeys,
                                     Param::tweaksHpf };

// Looks at the first two channels and the first numSamples samples only. It returns NaN at the
// first non-finite sample, and since NaN > quietestPeak is false, such a kick counts as unusable.
float peakOf (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    float peak = 0.0f;
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
        {
            const auto sample = buffer.getSample (channel, i);
            if (! std::isfinite (sample))
                return std::numeric_limits<float>::quiet_NaN();
            peak = std::max (peak, std::abs (sample));
        }
    return peak;
}
} // namespace

TEST (KickRandomiser, EveryKickDrawnIsAudibleFiniteAndEndsWithinThreeSeconds)
{
    for (const auto kind : kinds)
    {
        // Labels every failure below with the name of the kind under test.
        SCOPED_TRACE (KickRandomiser::stepName (kind));
        VellmarkKick7702AudioProcessor processor;
        auto& store = processor.getParameterStore();
        const auto samples = KickRandomiser::findBankSamples (processor.getPresetStoreList());
        // Proposals pick from the samples found in the factory banks, so at least 20 must be
        // found.
        ASSERT_GE (samples.size(), 20) << "the factory banks' samples";

        // Indexed by parameter number; only the left-alone entries are filled and compared.
        std::array<float, Param::count> kept{};
        for (const auto parameter : leftAlone)
            kept[(size_t) parameter] = store.getValue (parameter);

        // A fixed seed, so a failing kick is drawn again on the next run.
        juce::Random random (20261213);
        int failures = 0;
        // Stops a kind after five failures so that a broken kind does not flood the log.
        for (int i = 0; i < kicksPerKind && failures < 5; ++i)
        {
            const auto proposal = KickRandomiser::propose (kind, random, samples);
            KickRandomiser::apply (proposal, store);
            // Samples for the export render are loaded now so the render includes them.
            processor.getEngine().loadSamplesNow (KickEngine::exportRender);

            const auto length = processor.getKickLengthSamples();
            // An over-long kick is rendered only up to three seconds; it still fails through its
            // length.
            const auto rendered = (int) std::min<juce::int64> (length, longestKickSamples);
            const auto peak = peakOf (processor.render (KickEngine::exportRender, 2, rendered, renderRate), rendered);
            // A kick is usable when its length lies in (0, 132300] samples and its peak is above
            // -30 dB.
            const bool usable = length > 0 && length <= longestKickSamples && peak > quietestPeak;
            if (! usable)
            {
                ++failures;
                ADD_FAILURE() << "kick " << i << ": length " << length << " samples, peak " << peak;
            }
        }

        // After 2000 proposals applied in a row, each left-alone parameter still holds its
        // starting value.
        for (const auto parameter : leftAlone)
            EXPECT_EQ (store.getValue (parameter), kept[(size_t) parameter]) << Param::keys[(size_t) parameter];
    }
}

TEST (KickRandomiser, ProposalsStayInsideTheRangesTouchOnlyTheirPartAndRepeatFromASeed)
{
    VellmarkKick7702AudioProcessor processor;
    const auto& store = processor.getParameterStore();
    const auto samples = KickRandomiser::findBankSamples (processor.getPresetStoreList());

    const auto isAttackParameter = [] (int parameter)
    {
        const auto key = juce::String (Param::keys[(size_t) parameter].data());
        // Attack parameters are keys beginning with "attack", plus the sample pitch keys that
        // contain "attackpitch" or "attack2pitch".
        return key.startsWith ("attack") || key.contains ("attackpitch") || key.contains ("attack2pitch");
    };

    for (const auto kind : kinds)
    {
        SCOPED_TRACE (KickRandomiser::stepName (kind));
        // Two generators from the same seed must give equal proposals, draw after draw.
        juce::Random first (7), second (7);
        for (int i = 0; i < 200; ++i)
        {
            const auto proposal = KickRandomiser::propose (kind, first, samples);
            const auto again = KickRandomiser::propose (kind, second, samples);
            ASSERT_EQ (proposal.values, again.values);
            ASSERT_EQ (proposal.samples, again.samples);

            for (const auto& [parameter, value] : proposal.values)
            {
                ASSERT_GE (value, store.getMinimum (parameter)) << Param::keys[(size_t) parameter];
                ASSERT_LE (value, store.getMaximum (parameter)) << Param::keys[(size_t) parameter];
                // Body and attack-layer proposals must keep to their own side; only everything may
                // touch both.
                if (kind != Kind::everything)
                    ASSERT_EQ (isAttackParameter (parameter), kind == Kind::attackLayers)
                        << Param::keys[(size_t) parameter] << " in the wrong part";
            }
            for (const auto& sample : proposal.samples)
                EXPECT_EQ (sample == juce::File(), kind == Kind::body);
        }
    }
}
