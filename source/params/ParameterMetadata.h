#pragma once

#include "params/ValueText.h"

#include <juce_core/juce_core.h>

// What the GUI description document says about one parameter, apart from its value: its
// range, default, skew, how its value reads as text, and the name the host shows. Read from
// the document once, by one set of rules, for the processor's store and the knobs alike.
struct ParameterMetadata
{
    juce::String hostName;
    float minimum = 0.0f;
    float maximum = 1.0f;
    float defaultValue = 0.0f;
    float skew = 1.0f;
    ValueDisplay display;

    // A `parameter` (or knob) element's settings. The result is always usable: a number that
    // is missing or not finite keeps its field's default, a skew that is not positive is 1, an
    // empty or upside-down range becomes one unit wide from its minimum, and the default lies
    // in the range.
    [[nodiscard]] static ParameterMetadata fromElement (const juce::XmlElement& element);

    // Value to normalised position, p = ((v - lo) / (hi - lo)) ^ skew, not clamped; 0 where
    // there is no position (below the minimum under a skew, or an empty range).
    [[nodiscard]] static float toNormalised (float value, float lo, float hi, float skew) noexcept;
    // Normalised position to value.
    [[nodiscard]] static float fromNormalised (float normalised, float lo, float hi, float skew) noexcept;
};
