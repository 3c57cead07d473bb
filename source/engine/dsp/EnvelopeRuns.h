#pragma once

#include "engine/dsp/Accumulation.h"
#include "engine/dsp/AmplitudeEnvelopes.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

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
// Shared attack and hold: returns how many of the n samples it filled (all but those
// after the hold ended), and whether the hold has just ended.
class AttackHoldRun
{
public:
    void start() noexcept
    {
        stage = EnvelopeStage::attack;
        remainder = 1.0;
        attackRate = 0.0;
        holdCounter = 0;
    }

    void refreshAttack (int attackLength) noexcept
    {
        if (stage != EnvelopeStage::attack)
            return;
        if (attackLength >= 1)
        {
            attackRate = 1.0 / attackLength;
        }
        else
        {
            remainder = 0.0;
            attackRate = 0.0;
        }
    }

    // Fills out with attack and hold values until the hold ends or n samples are done.
    int fill (double* out, int n, int holdLength, bool& holdEnded) noexcept
    {
        holdEnded = false;
        int k = 0;
        while (k < n && stage == EnvelopeStage::attack)
        {
            remainder -= attackRate;
            double value = 1.0 - remainder;
            if (value >= 1.0)
            {
                stage = EnvelopeStage::hold;
                holdCounter = 0;
                value = 1.0;
            }
            out[k++] = value;
        }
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

    // Whether the next n samples are all hold samples (at 1) that do not end the hold, and
    // moving over them.
    [[nodiscard]] bool holdsFor (int n, int holdLength) const noexcept
    {
        return stage == EnvelopeStage::hold && holdCounter + n < holdLength;
    }
    void skipHold (int n) noexcept { holdCounter += n; }

    EnvelopeStage stage = EnvelopeStage::attack;

private:
    double remainder = 1.0;
    double attackRate = 0.0;
    int holdCounter = 0;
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
    }

    void refresh (const EnvelopeLengths& lengths) noexcept
    {
        holdLength = lengths.hold;
        decayLength = lengths.decay;
        attackHold.refreshAttack (lengths.attack);
        if (attackHold.stage == EnvelopeStage::decay)
            setDecayRate();
    }

    // Whether the next n values are all the same (within the hold, or after the end), and
    // which; then skip() moves over them.
    [[nodiscard]] bool staysAt (int n, double& value) const noexcept
    {
        value = attackHold.stage == EnvelopeStage::end ? 0.0 : 1.0;
        return attackHold.stage == EnvelopeStage::end || attackHold.holdsFor (n, holdLength);
    }
    void skip (int n) noexcept
    {
        if (attackHold.stage == EnvelopeStage::hold)
            attackHold.skipHold (n);
    }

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
    void setDecayRate() noexcept
    {
        if (decayLength >= 1)
        {
            decayRate = 1.0 / decayLength;
        }
        else
        {
            level = 0.0;
            decayRate = 0.0;
        }
    }

    AttackHoldRun attackHold;
    int holdLength = 0;
    int decayLength = 0;
    double level = 1.0;
    double decayRate = 0.0;
};

// E: falls from 1 to 0 over its decay length along 1.1 * 11^(-n/N) - 0.1.
class Exponential
{
public:
    void start() noexcept
    {
        attackHold.start();
        setAnchor (1.1, 0.0);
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
                refreshedMultiplier = decayMultiplier (std::log (0.1 / 1.1));
                refreshedLength = decayLength;
                refreshedValid = true;
            }
            setAnchor (decayValue(), refreshedMultiplier);
        }
    }

    // As Linear's.
    [[nodiscard]] bool staysAt (int n, double& value) const noexcept
    {
        value = attackHold.stage == EnvelopeStage::end ? 0.0 : 1.0;
        return attackHold.stage == EnvelopeStage::end || attackHold.holdsFor (n, holdLength);
    }
    void skip (int n) noexcept
    {
        if (attackHold.stage == EnvelopeStage::hold)
            attackHold.skipHold (n);
    }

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
                    setAnchor (1.1, decayMultiplier (-2.3978952727983707));
            }
            else if (attackHold.stage == EnvelopeStage::decay)
            {
                // Values only fall: the run ends the decay at its first negative value.
                const int samples = std::min (n - k, maximumOffset - offset);
                int j = 1;
                for (; j <= samples; ++j)
                {
                    const double value = anchor * powers[(size_t) (offset + j)] - 0.1;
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

    // exp (logRatio / length); a length below one sample ends the decay at once.
    [[nodiscard]] double decayMultiplier (double logRatio) const noexcept
    {
        return decayLength >= 1 ? std::exp (logRatio / decayLength) : 0.0;
    }

    AttackHoldRun attackHold;
    int holdLength = 0;
    int decayLength = 0;
    double anchor = 1.1;
    int offset = 0;
    double multiplier = 0.0;
    std::array<double, maximumOffset + 1> powers{};
    bool powersValid = false;
    bool refreshedValid = false;
    int refreshedLength = 0;
    double refreshedMultiplier = 0.0;
};
} // namespace EnvelopeRuns
