/*
 * Reads one parameter's host name, range, default, skew and display from its document element,
 * repairing values it cannot use, and converts between real values and 0..1 positions. The two
 * conversions take the range as arguments, so a caller may pass a live range that differs from the
 * document's.
 */
#include "params/ParameterMetadata.h"

#include <cmath>

namespace
{
// A non-finite result (infinity or NaN) gives the fallback, so the field keeps the value it
// already had.
float readNumber (const juce::String& text, float fallback)
{
    const auto value = (float) text.getDoubleValue();
    return std::isfinite (value) ? value : fallback;
}
} // namespace

ParameterMetadata ParameterMetadata::fromElement (const juce::XmlElement& element)
{
    ParameterMetadata metadata;
    metadata.hostName =
        element.hasAttribute ("pname") ? element.getStringAttribute ("pname") : element.getStringAttribute ("name");

    auto& lo = metadata.minimum;
    auto& hi = metadata.maximum;
    auto& value = metadata.defaultValue;
    // Children are read in document order and several of them write the same fields, so a later
    // max, min, default or values element overrides an earlier one.
    for (const auto* child : element.getChildIterator())
    {
        const auto& tag = child->getTagName();
        if (tag.equalsIgnoreCase ("max"))
            hi = readNumber (child->getAllSubText(), hi);
        else if (tag.equalsIgnoreCase ("min"))
            lo = readNumber (child->getAllSubText(), lo);
        else if (tag.equalsIgnoreCase ("default"))
            value = readNumber (child->getAllSubText(), value);
        else if (tag.equalsIgnoreCase ("skew"))
            metadata.skew = readNumber (child->getAllSubText(), metadata.skew);
        else if (tag.equalsIgnoreCase ("values"))
        {
            // A missing attribute passes the field's current value as text, which reads back as
            // that same value.
            hi = readNumber (child->getStringAttribute ("max", juce::String (hi)), hi);
            lo = readNumber (child->getStringAttribute ("min", juce::String (lo)), lo);
            value = readNumber (child->getStringAttribute ("default", juce::String (value)), value);
        }
    }

    // The document is wrong here, but the parameter still works.
    if (! (metadata.skew > 0.0f))
        metadata.skew = 1.0f;
    // Equal or inverted ends fail this test, so min 5 and max 2 becomes 5..6. The default is
    // clamped only after this, so jlimit always gets lo <= hi.
    if (! (hi > lo))
        hi = lo + 1.0f;
    value = juce::jlimit (lo, hi, value);

    metadata.display = ValueDisplay::fromElement (element);
    return metadata;
}

float ParameterMetadata::toNormalised (float value, float lo, float hi, float skew) noexcept
{
    auto p = (value - lo) / (hi - lo);
    if (skew != 1.0f)
        p = std::pow (p, skew);
    return std::isfinite (p) ? p : 0.0f;
}

float ParameterMetadata::fromNormalised (float normalised, float lo, float hi, float skew) noexcept
{
    // Positions of 0 or below skip the inverse power, which avoids taking the log of 0 or of a
    // negative number; 0 maps to lo. With lo 0, hi 10 and skew 2, a position of 0.0625 gives
    // exp(ln 0.0625 / 2) = 0.25, so the value is 2.5.
    if (skew != 1.0f && normalised > 0.0f)
        normalised = std::exp (std::log (normalised) / skew);
    return (hi - lo) * normalised + lo;
}
