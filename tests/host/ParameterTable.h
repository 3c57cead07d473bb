/*
 * Holds a fixed table of the 34 parameters a host automates, kept separate from the plug-in's
 * code, in slot order, each with its range, default and skew. It also lists 7 parameters the host
 * never sees. Tests use a row's position to index the host's parameter list. normalise turns a
 * preset's plain value into the 0..1 value the host reports. withLatestCompatibilityRanges changes
 * a row to the ranges a restored state uses.
 */
#pragma once

#include <array>
#include <cmath>
#include <string_view>

// The host's view of the plug-in's parameters, written out independently of the plug-in's
// own document: automation slot order, host names, ranges, document defaults and skews.
struct HostParameterRow
{
    // The attribute name under which a preset file's float element stores this value.
    std::string_view key;
    std::string_view hostName;
    float minimum;
    float maximum;
    float documentDefault;
    // The exponent applied to the linear fraction: a value below 1 gives low values more of the
    // 0..1 range, and 1 leaves it linear.
    float skew;

    // ((v - min) / (max - min)) ^ skew, not clamped.
    [[nodiscard]] float normalise (float value) const
    {
        // Example, attack_decay (1..800, skew 0.25): a value of 40 gives 39/799 ≈ 0.0488, and
        // 0.0488^0.25 ≈ 0.47. The result is not clamped, so a value outside the range gives a
        // result outside 0..1.
        const auto linear = (value - minimum) / (maximum - minimum);
        return skew == 1.0f ? linear : std::pow (linear, skew);
    }

    [[nodiscard]] float denormalise (float normalised) const
    {
        // This undoes normalise by raising to the power 1/skew through exp and log. Zero and
        // negative inputs skip that step, so log never sees them. For example, 0.47 for
        // attack_decay comes back to about 40.
        if (skew != 1.0f && normalised > 0.0f)
            normalised = std::exp (std::log (normalised) / skew);
        return (maximum - minimum) * normalised + minimum;
    }
};

inline constexpr std::array<HostParameterRow, 34> hostParameterTable{ {
    { "attackoverlay_enable1", "Attack Enable", 0.0f, 1.0f, 1.0f, 1.0f },
    { "attack_highpass", "Attack HPF", 10.0f, 4000.0f, 150.0f, 0.5f },
    { "attack_decay", "Attack Decay", 1.0f, 800.0f, 40.0f, 0.25f },
    { "attack_gain", "Attack Gain", 0.0f, 4.0f, 1.0f, 0.5f },
    { "body_body", "Body Enable", 0.0f, 1.0f, 1.0f, 1.0f },
    { "body_attack", "Body Attack", 0.0f, 40.0f, 1.0f, 0.5f },
    { "body_hold", "Body Hold", 0.0f, 1500.0f, 50.0f, 0.2f },
    { "body_decay", "Body Decay", 15.0f, 5000.0f, 50.0f, 0.32f },
    { "body_deep", "Body Deep", 0.0f, 50.0f, 10.0f, 1.0f },
    { "body_curve", "Body Curve", 0.01f, 0.9f, 0.9f, 0.2f },
    { "body_start", "Body Pitch Start", 45.0f, 16000.0f, 500.0f, 0.5f },
    { "body_pitchdecay", "Body Pitch Decay", 1.0f, 200.0f, 10.0f, 0.4f },
    { "body_end", "Body Pitch End", 40.0f, 70.0f, 52.0f, 0.5f },
    { "tweaks_time", "Shaper A Position", 0.0f, 100.0f, 10.0f, 0.4f },
    { "tweaks_width", "Shaper A Width", 2.5f, 30.0f, 10.0f, 1.0f },
    { "tweaks_cut", "Shaper A Cut", 0.0f, 1.0f, 0.0f, 2.0f },
    { "waveform_drive", "Drive", 0.0f, 6.0f, 0.0f, 0.25f },
    { "tweaks_hpf", "High Pass", 0.0f, 50.0f, 30.0f, 1.0f },
    { "tweaks_attackpitch", "Sample Pitch", -24.0f, 24.0f, 0.0f, 1.0f },
    { "tweaks_velsens", "Vel Sens", 0.0f, 100.0f, 10.0f, 1.0f },
    { "tweaks_bodygain", "Body Gain", 0.0f, 2.0f, 1.0f, 0.5f },
    { "master_level", "Master Level", 0.0f, 2.0f, 0.5f, 0.5f },
    { "master_oneshot", "One Shot Enable", 0.0f, 1.0f, 1.0f, 1.0f },
    { "tweaks_punch", "Shaper B Punch", -1.0f, 1.0f, 0.0f, 1.0f },
    { "tweaks_toughchirp", "Tune Attack", 0.1f, 1.4f, 1.0f, 1.0f },
    { "tweaks_eqgain", "EQ Gain", -20.0f, 20.0f, 0.0f, 1.0f },
    { "tweaks_eqfreq", "EQ Frequency", 50.0f, 6000.0f, 500.0f, 0.4f },
    { "tweaks_hishelf", "EQ Hi Shelf", -12.0f, 12.0f, 0.0f, 1.0f },
    { "waveform_phase", "Phase", 0.0f, 1.0f, 0.0f, 1.0f },
    { "attackoverlay_enable2", "Sample 2 Enable", 0.0f, 1.0f, 0.0f, 1.0f },
    { "attack2_highpass", "Sample 2 HPF", 10.0f, 10000.0f, 150.0f, 0.5f },
    { "attack2_decay", "Sample 2 Decay", 1.0f, 800.0f, 40.0f, 0.25f },
    { "attack2_gain", "Sample 2 Gain", 0.0f, 4.0f, 1.0f, 0.5f },
    { "tweaks_attack2pitch", "Sample 2 Pitch", -24.0f, 24.0f, 0.0f, 1.0f },
} };

// Every restored state applies a compatibility mode; the latest one gives body_decay a range
// of its own, narrower than the document's.
[[nodiscard]] inline HostParameterRow withLatestCompatibilityRanges (HostParameterRow row)
{
    // Only body_decay changes: its maximum goes from 5000 to 3000 and its skew from 0.32 to 0.35,
    // while its minimum of 15 stays.
    if (row.key == "body_decay")
    {
        row.maximum = 3000.0f;
        row.skew = 0.35f;
    }
    return row;
}

// The parameters the host never sees, with their document defaults.
struct HiddenParameterRow
{
    std::string_view key;
    float documentDefault;
};

// Each row here has a document default of 0.
inline constexpr std::array<HiddenParameterRow, 7> hiddenParameterTable{ {
    { "attack_solo", 0.0f },
    { "attack2_solo", 0.0f },
    { "body_splitattack", 0.0f },
    { "body_mode", 0.0f },
    { "tweaks_midikeys", 0.0f },
    { "waveform_drivemode", 0.0f },
    { "master_autoplay", 0.0f },
} };
