/*
 * Converts parameter values to display text and typed text back to values, under the settings a
 * ValueDisplay reads from a parameter's document element. toText tries, in order, NaN, a matching
 * option label, decibels, an exact note name, then a plain number with units; fromText follows the
 * same order with option labels, decibels, note names and a leading number. Notes go through the
 * MIDI scale with note 69 = 440 Hz and octaves counted from -1, so note 60 is C4.
 */
#include "params/ValueText.h"

#include <array>
#include <cmath>
#include <limits>

namespace
{
// Beyond this the gain no longer fits a double; typed decibels are held inside it.
constexpr double decibelLimit = 2000.0;

// Keeps a non-finite number read from a document attribute out of the stored option values.
double finiteOr (double value, double fallback) { return std::isfinite (value) ? value : fallback; }

// Fixed decimals (whole numbers for none), never "-0.0": a value that rounds to zero has no sign.
juce::String formatNumber (double value, int decimalPlaces)
{
    // Whole numbers are rounded from a value held to ±1e15, so the cast to int64 cannot overflow;
    // e.g. 2.5 with no decimals gives "3".
    auto text = decimalPlaces > 0 ? juce::String (value, decimalPlaces)
                                  : juce::String ((juce::int64) std::llround (juce::jlimit (-1.0e15, 1.0e15, value)));
    // Example: -0.04 with one decimal formats as "-0.0", which reads back as 0, so the sign is
    // dropped to give "0.0".
    if (text.startsWithChar ('-') && text.getDoubleValue() == 0.0)
        text = text.substring (1);
    return text;
}

// The number a text starts with; nothing unless it starts like one ("-6db" is -6, "db" and
// "nan" are nothing). JUCE's own reading would turn them into 0.
std::optional<double> leadingNumber (const juce::String& text)
{
    // Steps past one sign and one point, so "-.5" and ".5" count as numbers while "+-5" and "-inf"
    // do not; the value itself comes from JUCE's reading of the whole text.
    auto p = text.getCharPointer();
    if (*p == '+' || *p == '-')
        ++p;
    if (*p == '.')
        ++p;
    if (! juce::CharacterFunctions::isDigit (*p))
        return std::nullopt;

    const auto value = text.getDoubleValue();
    if (! std::isfinite (value))
        return std::nullopt;
    return value;
}

// Semitone above C of a note's letter part as the note rule reads it, or -1.
int semitoneOf (const juce::String& notePart)
{
    struct Name
    {
        const char* first;
        const char* second;
    };
    // The index in this table is the semitone. Flats are matched in upper case because the caller
    // upper-cases the name, so "Db" arrives here as "DB".
    static constexpr std::array<Name, 12> names{ { { "C", nullptr },
                                                   { "C#", "DB" },
                                                   { "D", nullptr },
                                                   { "D#", "EB" },
                                                   { "E", nullptr },
                                                   { "F", nullptr },
                                                   { "F#", "GB" },
                                                   { "G", nullptr },
                                                   { "G#", "AB" },
                                                   { "A", nullptr },
                                                   { "A#", "BB" },
                                                   { "B", nullptr } } };
    for (size_t i = 0; i < names.size(); ++i)
        if (notePart == names[i].first || (names[i].second != nullptr && notePart == names[i].second))
            return (int) i;
    return -1;
}

// Rounds toward minus infinity for a positive divisor, unlike C++ division: floorDivide(-1, 12) is
// (-1 - 11) / 12 = -1, where -1 / 12 gives 0.
int floorDivide (int a, int b) { return (a >= 0 ? a : a - (b - 1)) / b; }

// The octave of the note nearest to a frequency; 4 where the frequency names no note.
int octaveOf (double frequency)
{
    const auto note = ValueText::midiNoteOf (frequency);
    if (! std::isfinite (note))
        return 4;
    // The note is clamped before rounding so that any frequency fits an int; e.g. 440 Hz is note
    // 69, and 69 floor-divided by 12 is 5, which gives octave 4.
    return floorDivide ((int) std::lround (juce::jlimit (-1000.0, 1000.0, note)), 12) - 1;
}

std::optional<double> noteFromText (const juce::String& text, const juce::String& units, double currentValue)
{
    // Only a note name (with the units at most) is a note: "nan" or "loud" are not A and D.
    auto name = text.removeCharacters (" \t");
    // Spaces and tabs go first and then a trailing units text, matched case-insensitively; with
    // units "Hz", "a 4 hz" reaches the letter check as "A4".
    if (units.isNotEmpty() && name.endsWithIgnoreCase (units))
        name = name.dropLastCharacters (units.length());
    const auto upper = name.toUpperCase();
    const auto reduced = upper.retainCharacters ("ABCDEFG#-0123456789");
    if (reduced != upper)
        return std::nullopt;

    // The octave is every digit and minus sign left, and the letter part is what precedes them, so
    // they must come last: "C#-1" splits into "C#" and -1, while "1C" leaves "1" as the letter
    // part and is rejected.
    const auto octavePart = reduced.retainCharacters ("-0123456789");

    auto octave = octavePart.getIntValue();
    // A missing octave, a bare "-", or an octave outside -1 to 9 takes the octave of the current
    // value, so "G" typed at 440 Hz gives G4.
    if (! octavePart.containsAnyOf ("0123456789") || octave < -1 || octave > 9)
        octave = octaveOf (currentValue);

    const auto semitone = semitoneOf (reduced.dropLastCharacters (octavePart.length()));
    if (semitone < 0)
        return std::nullopt;
    // Example: "A4" is semitone 9 plus 12 * 5, which is note 69 and 440 Hz.
    return ValueText::noteFrequency (semitone + 12 * (octave + 1));
}
} // namespace

//==============================================================================
bool ValueDisplay::readSetting (const juce::XmlElement& child)
{
    // Tags match case-insensitively. "db" and "acceptnotevalues" turn their mode on by being
    // present, whatever their text.
    const auto& tag = child.getTagName();
    if (tag.equalsIgnoreCase ("units"))
        units = child.getAllSubText();
    else if (tag.equalsIgnoreCase ("db"))
        decibels = true;
    else if (tag.equalsIgnoreCase ("acceptnotevalues"))
        noteNames = true;
    else if (tag.equalsIgnoreCase ("decimalplaces"))
        decimalPlaces = juce::jlimit (0, 10, child.getAllSubText().trim().getIntValue());
    else if (tag.equalsIgnoreCase ("option"))
        options.push_back ({ (float) finiteOr (child.getStringAttribute ("value").getDoubleValue(), 0.0),
                             child.getAllSubText(), child.getStringAttribute ("colour") });
    else
        return false;
    return true;
}

ValueDisplay ValueDisplay::fromElement (const juce::XmlElement& element)
{
    ValueDisplay display;
    for (const auto* child : element.getChildIterator())
        display.readSetting (*child);

    // A switch reads better in a host's list as Off and On than as 0.0 and 1.0.
    static const juce::StringArray switchTypes{ "button", "panelenable", "AttackEnableButton" };
    // Off and On are added only when the element lists no options, and the gui attribute must
    // equal one of these names exactly, case included.
    if (display.options.empty() && switchTypes.contains (element.getStringAttribute ("gui")))
        display.options = { { 0.0f, "Off", {} }, { 1.0f, "On", {} } };
    return display;
}

//==============================================================================
juce::String ValueText::noteName (int midiNote)
{
    static const juce::StringArray names{ "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    // The double modulo maps negative notes into 0 to 11 and the floor division keeps their octave
    // right: note -1 gives "B" and octave -1 - 1, so "B-2".
    return names[((midiNote % 12) + 12) % 12] + juce::String (floorDivide (midiNote, 12) - 1);
}

double ValueText::noteFrequency (double midiNote) { return 440.0 * std::pow (2.0, (midiNote - 69.0) / 12.0); }

double ValueText::midiNoteOf (double frequency)
{
    // The negated comparison sends NaN, zero and negative frequencies here; callers test the
    // minus-infinity result with isfinite.
    if (! (frequency > 0.0))
        return -std::numeric_limits<double>::infinity();
    return 12.0 * std::log2 (frequency / 440.0) + 69.0;
}

bool ValueText::optionMatches (double optionValue, double v)
{
    // For a negative option the two bounds swap, hence min and max; an option at 2 matches 1.998
    // to 2.002.
    const auto a = optionValue * 0.999;
    const auto b = optionValue * 1.001;
    return v >= std::min (a, b) && v <= std::max (a, b);
}

int ValueText::findOption (const std::vector<ValueOption>& options, double v)
{
    for (size_t i = 0; i < options.size(); ++i)
        if (optionMatches (options[i].value, v))
            return (int) i;
    return -1;
}

juce::String ValueText::toText (const ValueDisplay& display, double value)
{
    if (std::isnan (value))
        return "-";

    if (! display.options.empty())
        if (const auto index = findOption (display.options, value); index >= 0)
            return display.options[(size_t) index].label.trim();

    if (display.decibels)
    {
        // Zero and negative gains have no logarithm and show "-inf". 0.5 gives 20 * log10(0.5) =
        // -6.02, shown as "-6.0db" whatever decimalPlaces and units say.
        if (value <= 0.0)
            return "-inf";
        return formatNumber (20.0 * std::log10 (value), 1) + "db";
    }

    if (display.noteNames)
    {
        const auto note = midiNoteOf (value);
        // Only a frequency within 0.005 of a semitone shows as a note: 261.63 is note 60.00 and
        // shows "C4", while 300 falls through to "300.0" plus the units.
        if (std::isfinite (note) && std::abs (note - std::round (note)) <= 0.005)
            return noteName ((int) std::lround (note));
    }

    return formatNumber (value, display.decimalPlaces) + display.units;
}

std::optional<double> ValueText::fromText (const ValueDisplay& display, const juce::String& text, double currentValue)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return std::nullopt;

    // Labels are compared trimmed and case-insensitively before any number is read, so an option
    // label wins over the decibel and note readings.
    for (const auto& option : display.options)
        if (option.label.trim().equalsIgnoreCase (trimmed))
            return option.value;

    if (display.decibels)
    {
        // Decibel text never falls through to the plain-number reading. "-inf" at the start means
        // gain 0, and a leading number converts, so "-6db" gives 10^(-6/20) ≈ 0.501; anything else
        // names no value.
        if (trimmed.startsWithIgnoreCase ("-inf"))
            return 0.0;
        if (const auto decibels = leadingNumber (trimmed))
            return std::pow (10.0, juce::jlimit (-decibelLimit, decibelLimit, *decibels) / 20.0);
        return std::nullopt;
    }

    // A text with any note letter takes the note reading, and that answer stands even when it is
    // nothing.
    if (display.noteNames && trimmed.containsAnyOf ("abcdefgABCDEFG"))
        return noteFromText (trimmed, display.units, currentValue);

    return leadingNumber (trimmed);
}
