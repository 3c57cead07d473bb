#pragma once

#include "engine/dsp/Accumulation.h"
#include "engine/dsp/AmplitudeEnvelopes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <utility>

// The body's envelopes of AmplitudeEnvelopes.h, a stretch of samples at a time: the voice
// asks for the values up to the next refresh of the stage lengths (at most 16 samples), and
// the hold, decay and end stages produce them without a decision per sample.
//
// The linear envelope (F) gives exactly the values of LinearEnvelope. The exponential one
// (E) multiplies by its decay multiplier's powers from the value at the last refresh (or
// at the start of the decay) instead of once per sample; the values differ from
// ExponentialEnvelope's by a few units in the last place of a double, and the same note
// gives the same values however the host splits its blocks.

namespace EnvelopeRuns
{
// Shared attack and hold, a stretch at a time: the attack sample by sample as AttackHold
// goes, the hold at once.
class AttackHoldRun : public AttackHold
{
public:
    // Fills out with attack and hold values until the hold ends or n samples are done;
    // returns how many it filled, and whether the hold has just ended.
    int fill (double* out, int n, int holdLength, bool& holdEnded) noexcept
    {
        holdEnded = false;
        int k = 0;
        while (k < n && stage == EnvelopeStage::attack)
            advance (out[k++], holdLength);
        if (k < n && stage == EnvelopeStage::hold)
        {
            // Every hold sample is 1; the one that brings the counter to the length ends it.
            const int samples = std::min (n - k, std::max (1, holdLength - holdCounter));
            std::fill (out + k, out + k + samples, 1.0);
            holdCounter += samples;
            k += samples;
            if (holdCounter >= holdLength)
            {
                stage = EnvelopeStage::decay;
                holdEnded = true;
            }
        }
        return k;
    }

    // Whether the next n values of an envelope are all the same (hold samples at 1 that do
    // not end the hold, or the end at 0), and which; then skip() moves over them.
    [[nodiscard]] bool staysAt (int n, int holdLength, double& value) const noexcept
    {
        value = stage == EnvelopeStage::end ? 0.0 : 1.0;
        return stage == EnvelopeStage::end || (stage == EnvelopeStage::hold && holdCounter + n < holdLength);
    }
    void skip (int n) noexcept
    {
        if (stage == EnvelopeStage::hold)
            holdCounter += n;
    }
};

// F: falls linearly from 1 to 0 over its decay length.
class Linear
{
public:
    void start() noexcept
    {
        attackHold.start();
        level = 1.0;
        decayRate = 0.0;
        rateSet = false;
    }

    void refresh (const EnvelopeLengths& lengths) noexcept
    {
        holdLength = lengths.hold;
        attackHold.refreshAttack (lengths.attack);
        // The same length sets the same rate again (and a length below one sample has already
        // ended the level).
        const bool lengthChanged = std::exchange (decayLength, lengths.decay) != lengths.decay || ! rateSet;
        if (attackHold.stage == EnvelopeStage::decay && lengthChanged)
        {
            setDecayRate();
            rateSet = true;
        }
    }

    // Whether the next n values are all the same (within the hold, or after the end), and
    // which; then skip() moves over them.
    [[nodiscard]] bool staysAt (int n, double& value) const noexcept
    {
        return attackHold.staysAt (n, holdLength, value);
    }
    void skip (int n) noexcept { attackHold.skip (n); }

    // The next n values (n at most 16, up to the next refresh).
    void fill (double* out, int n) noexcept
    {
        int k = 0;
        while (k < n)
        {
            if (attackHold.stage == EnvelopeStage::attack || attackHold.stage == EnvelopeStage::hold)
            {
                bool holdEnded = false;
                k += attackHold.fill (out + k, n - k, holdLength, holdEnded);
                if (holdEnded)
                {
                    level = 1.0;
                    setDecayRate();
                    rateSet = true;
                }
            }
            else if (attackHold.stage == EnvelopeStage::decay)
            {
                std::array<double, 17> levels;
                const int samples = std::min (n - k, 16);
                accumulate (level, -decayRate, levels.data(), samples);
                int j = 1;
                for (; j <= samples && ! (levels[(size_t) j] < 0.0); ++j)
                    out[k + j - 1] = levels[(size_t) j];
                level = levels[(size_t) std::min (j, samples)];
                if (j <= samples)
                {
                    attackHold.stage = EnvelopeStage::end;
                    out[k + j - 1] = 0.0;
                }
                k += std::min (j, samples);
            }
            else
            {
                std::fill (out + k, out + n, 0.0);
                k = n;
            }
        }
    }

private:
    void setDecayRate() noexcept { setLinearDecayRate (decayLength, level, decayRate); }

    AttackHoldRun attackHold;
    int holdLength = 0;
    int decayLength = 0;
    double level = 1.0;
    double decayRate = 0.0;
    bool rateSet = false;
};

// E: falls from 1 to 0 over its decay length along 1.1 * 11^(-n/N) - 0.1.
class Exponential
{
public:
    void start() noexcept
    {
        attackHold.start();
        setAnchor (exponentialDecayStart, 0.0);
        refreshedValid = false;
    }

    void refresh (const EnvelopeLengths& lengths) noexcept
    {
        holdLength = lengths.hold;
        decayLength = lengths.decay;
        attackHold.refreshAttack (lengths.attack);
        if (attackHold.stage == EnvelopeStage::decay)
        {
            // The same length gives the same multiplier: the exponential runs only when the
            // decay knob moves.
            if (! refreshedValid || refreshedLength != decayLength)
            {
                refreshedMultiplier = exponentialDecayMultiplier (decayLength);
                refreshedLength = decayLength;
                refreshedValid = true;
            }
            setAnchor (decayValue(), refreshedMultiplier);
        }
    }

    // As Linear's.
    [[nodiscard]] bool staysAt (int n, double& value) const noexcept
    {
        return attackHold.staysAt (n, holdLength, value);
    }
    void skip (int n) noexcept { attackHold.skip (n); }

    // The next n values (n at most 16, up to the next refresh).
    void fill (double* out, int n) noexcept
    {
        int k = 0;
        while (k < n)
        {
            if (attackHold.stage == EnvelopeStage::attack || attackHold.stage == EnvelopeStage::hold)
            {
                bool holdEnded = false;
                k += attackHold.fill (out + k, n - k, holdLength, holdEnded);
                if (holdEnded)
                    setAnchor (exponentialDecayStart, exponentialDecayMultiplier (decayLength));
            }
            else if (attackHold.stage == EnvelopeStage::decay)
            {
                // Values only fall: the run ends the decay at its first negative value.
                const int samples = std::min (n - k, maximumOffset - offset);
                int j = 1;
                for (; j <= samples; ++j)
                {
                    const double value = anchor * powers[(size_t) (offset + j)] - exponentialDecayOffset;
                    if (value < 0.0)
                        break;
                    out[k + j - 1] = value;
                }
                if (j <= samples)
                {
                    attackHold.stage = EnvelopeStage::end;
                    out[k + j - 1] = 0.0;
                    k += j;
                }
                else
                {
                    offset += samples;
                    k += samples;
                    if (offset == maximumOffset) // refreshes come first; stay exact regardless
                        setAnchor (decayValue(), multiplier);
                }
            }
            else
            {
                std::fill (out + k, out + n, 0.0);
                k = n;
            }
        }
    }

private:
    static constexpr int maximumOffset = 16;

    [[nodiscard]] double decayValue() const noexcept { return anchor * powers[(size_t) offset]; }

    // The decay goes on from `value`, multiplied by `m` once per sample.
    void setAnchor (double value, double m) noexcept
    {
        anchor = value;
        offset = 0;
        if (std::bit_cast<std::uint64_t> (m) != std::bit_cast<std::uint64_t> (multiplier) || ! powersValid)
        {
            multiplier = m;
            powers[0] = 1.0;
            for (size_t j = 1; j < powers.size(); ++j)
                powers[j] = powers[j - 1] * m;
            powersValid = true;
        }
    }

    AttackHoldRun attackHold;
    int holdLength = 0;
    int decayLength = 0;
    double anchor = exponentialDecayStart;
    int offset = 0;
    double multiplier = 0.0;
    std::array<double, maximumOffset + 1> powers{};
    bool powersValid = false;
    bool refreshedValid = false;
    int refreshedLength = 0;
    double refreshedMultiplier = 0.0;
};
} // namespace EnvelopeRuns
