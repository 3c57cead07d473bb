/*
 * Checks how a parameter's display settings, read from an XML fragment, turn values into text and
 * typed text back into values. Each test builds a ValueDisplay through the display helper, then
 * hands it to ValueText's toText, fromText, noteName, noteFrequency or findOption and compares the
 * result with a table of cases. The shared settings strings cover decibel display, pitch in hertz
 * with note names, plain hertz, and option lists whose labels replace matching values.
 */
#include "params/ValueText.h"
#include "support/XmlParsing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

namespace
{
// Wraps the fragment in one parameter element so it parses as a single document. On a parse
// failure the case is marked failed, but a default ValueDisplay is still returned so the other
// cases keep running instead of dereferencing null.
ValueDisplay display (const juce::String& settings)
{
    const auto element = parseXmlSafely ("<parameter>" + settings + "</parameter>");
    EXPECT_NE (element, nullptr) << settings;
    return element != nullptr ? ValueDisplay::fromElement (*element) : ValueDisplay{};
}

const juce::String decibels = "<db/>";
const juce::String pitchEnd = "<units>Hz</units><acceptnotevalues/>";
const juce::String hertz = "<units>Hz</units>";
// The labels keep their leading space: the reading test checks that it is stored as written, while
// toText shows it trimmed as "25Hz".
const juce::String highPassOptions =
    "<option value=\"0\" colour=\"red\">OFF</option><option value=\"25\"> 25Hz</option>"
    "<option value=\"30\"> 30Hz</option><option value=\"40\"> 40Hz</option>";
// Option values with gaps (0, 4, 6, 7, 10), used to test how close a value must be to count as an
// option.
const juce::String driveModes = "<option value=\"0\">DIST</option><option value=\"4\">DIRTY</option>"
                                "<option value=\"6\">WT-C</option><option value=\"7\">HUM</option>"
                                "<option value=\"10\">CLIPPER</option>";
} // namespace

TEST (ValueText, ReadsTheDisplaySettingsOfADocumentElement)
{
    const auto curve = display ("<values min=\"0.01\"/><decimalplaces> 2 </decimalplaces><units>ms</units>");
    EXPECT_EQ (curve.decimalPlaces, 2);
    EXPECT_EQ (curve.units, "ms");
    EXPECT_FALSE (curve.decibels);
    EXPECT_FALSE (curve.noteNames);

    // Tag names match regardless of case, and a missing decimalplaces gives one decimal place.
    const auto end = display ("<DB/><AcceptNoteValues/>");
    EXPECT_TRUE (end.decibels);
    EXPECT_TRUE (end.noteNames);
    EXPECT_EQ (end.decimalPlaces, 1);

    // An option with no value or an unreadable one is still kept, with value 0, so six option
    // elements give six options.
    const auto hpf = display (highPassOptions + "<option>no value</option><option value=\"nan\">bad</option>");
    ASSERT_EQ (hpf.options.size(), 6u);
    EXPECT_EQ (hpf.options[0].colourName, "red");
    EXPECT_EQ (hpf.options[1].label, " 25Hz");
    EXPECT_EQ (hpf.options[1].value, 25.0f);
    EXPECT_EQ (hpf.options[4].value, 0.0f);
    EXPECT_EQ (hpf.options[5].value, 0.0f);
}

TEST (ValueText, ShowsValuesWithUnitsDecibelsNotesAndOptionLabels)
{
    struct Case
    {
        juce::String settings;
        double value;
        juce::String expected;
    };
    // With decibels the value is a linear gain: 0.5 shows as -6.0db, 4 as 12.0db and 0 as -inf. A
    // pitch within a small distance of a note shows its name, while 41.36 shows hertz. An option
    // matches only within its tolerance: 25.02 shows "25Hz", 27.3 shows the number, and 0.0001
    // does not count as OFF.
    const Case cases[] = {
        { decibels, 0.0, "-inf" },
        { decibels, 0.5, "-6.0db" },
        { decibels, 1.0, "0.0db" },
        { decibels, 0.99999, "0.0db" }, // no "-0.0db"
        { decibels, 4.0, "12.0db" },
        { pitchEnd, 41.2034, "E1" },
        { pitchEnd, 52.0, "52.0Hz" },
        { pitchEnd, 55.0, "A1" },
        { pitchEnd, 261.6256, "C4" },
        { pitchEnd, 8.1758, "C-1" },
        { pitchEnd, 41.36, "41.4Hz" }, // 0.06 semitones off E1
        { hertz, 150.0, "150.0Hz" },
        { hertz, 41.2034, "41.2Hz" },
        { "<decimalplaces>2</decimalplaces>", 0.9, "0.90" },
        { "<decimalplaces>0</decimalplaces><units>%</units>", 9.6, "10%" },
        { "", -0.00001, "0.0" },
        { "", -0.26, "-0.3" },
        { "<units>db</units>", -6.0, "-6.0db" },
        { highPassOptions, 0.0, "OFF" },
        { highPassOptions, 25.0, "25Hz" },
        { highPassOptions, 25.02, "25Hz" },
        { highPassOptions, 27.3, "27.3" },
        { highPassOptions, 0.0001, "0.0" },
        { driveModes, 6.003, "WT-C" },
        { driveModes, 6.01, "6.0" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (ValueText::toText (display (c.settings), c.value), c.expected) << c.settings << " " << c.value;
}

TEST (ValueText, ReadsTypedTextOrLeavesTheValueAlone)
{
    struct Case
    {
        juce::String settings;
        juce::String text;
        double current;
        std::optional<double> expected;
    };
    // An empty expected value marks text that must be refused, leaving the caller's current value
    // in place.
    const auto none = std::optional<double>();
    // Decibel text converts back to gain: -6 gives 0.501187 and +6 gives 1.995262. A note name
    // without an octave, or with one out of range, takes the octave of the current value. For
    // example, "e" at 52 Hz (G#1) gives E1 at 41.2 Hz, and at 70 Hz (C#2) gives E2 at 82.4 Hz.
    const Case cases[] = {
        { decibels, "-inf", 1.0, 0.0 },
        { decibels, "-INF db", 1.0, 0.0 },
        { decibels, "-6", 1.0, 0.501187 },
        { decibels, " -6.0db ", 1.0, 0.501187 },
        { decibels, "0", 0.2, 1.0 },
        { decibels, "+6", 0.2, 1.995262 },
        { decibels, "db", 1.0, none },
        { decibels, "", 1.0, none },
        { decibels, "nan", 1.0, none },
        { decibels, "1e999", 1.0, none },
        { pitchEnd, "Bb1", 52.0, 58.270470 },
        { pitchEnd, "E1", 52.0, 41.203445 },
        { pitchEnd, "f#1", 52.0, 46.249303 },
        { pitchEnd, "Db1", 52.0, 34.647829 },
        { pitchEnd, "e", 52.0, 41.203445 },    // octave of G#1
        { pitchEnd, "e", 70.0, 82.406889 },    // octave of C#2
        { pitchEnd, "C#11", 52.0, 34.647829 }, // octave out of range: that of the value
        { pitchEnd, "C-1", 52.0, 8.175799 },
        { pitchEnd, "H1", 52.0, none },
        { pitchEnd, "X", 52.0, none },
        { pitchEnd, "nan", 52.0, none },  // not A
        { pitchEnd, "loud", 52.0, none }, // not D
        { pitchEnd, "A1 Hz", 52.0, 55.0 },
        { pitchEnd, " g#1", 52.0, 51.913087 },
        { pitchEnd, "55.5Hz", 52.0, 55.5 },
        { hertz, "150Hz", 10.0, 150.0 },
        { hertz, " 7.5 ", 10.0, 7.5 },
        { hertz, ".5", 10.0, 0.5 },
        { hertz, "-24", 10.0, -24.0 },
        { hertz, "Hz", 10.0, none },
        { hertz, "nan", 10.0, none },
        { hertz, "inf", 10.0, none },
        { hertz, "-inf", 10.0, none },
        { hertz, "   ", 10.0, none },
        { highPassOptions, "off", 30.0, 0.0 },
        { highPassOptions, "25Hz", 30.0, 25.0 },
        { highPassOptions, " 40hz", 30.0, 40.0 },
        { highPassOptions, "27", 30.0, 27.0 },
    };
    for (const auto& c : cases)
    {
        const auto result = ValueText::fromText (display (c.settings), c.text, c.current);
        // ASSERT stops the test when presence differs, so the comparison below never dereferences
        // an empty expected value.
        ASSERT_EQ (result.has_value(), c.expected.has_value()) << c.settings << " \"" << c.text << "\"";
        if (result)
        {
            EXPECT_NEAR (*result, *c.expected, 1.0e-5) << c.settings << " \"" << c.text << "\"";
        }
    }
}

// Note 60 is C4 and note 0 is C-1. The loop runs to 131, past 127, so the naming and the round
// trip are also checked above that range.
TEST (ValueText, NamesEveryNoteAndFindsItsFrequencyBack)
{
    EXPECT_EQ (ValueText::noteName (28), "E1");
    EXPECT_EQ (ValueText::noteName (60), "C4");
    EXPECT_EQ (ValueText::noteName (0), "C-1");
    EXPECT_EQ (ValueText::noteName (11), "B-1");
    EXPECT_EQ (ValueText::noteName (127), "G9");

    const auto end = display (pitchEnd);
    for (int note = 0; note <= 131; ++note)
    {
        const auto frequency = ValueText::noteFrequency (note);
        const auto name = ValueText::toText (end, frequency);
        EXPECT_EQ (name, ValueText::noteName (note));
        const auto back = ValueText::fromText (end, name, 52.0);
        ASSERT_TRUE (back.has_value()) << name;
        // The tolerance is relative to the frequency, one part in a billion, so the note name must
        // lead back to the exact frequency it came from.
        EXPECT_NEAR (*back, frequency, frequency * 1.0e-9) << name;
    }
}

// findOption returns the index of the matching option or -1. A match needs a relative distance
// within 0.1%: 6.003 (0.05%) and 5.995 (0.08%) match 6, while 6.01 (0.17%) and 10.011 (0.11%) do
// not. Zero matches only exactly, so 1e-9 finds nothing.
TEST (ValueText, MatchesOptionsWithinATenthOfAPercent)
{
    const auto drive = display (driveModes);
    struct Case
    {
        double value;
        int option;
    };
    const Case cases[] = { { 0.0, 0 },   { 1.0e-9, -1 }, { 4.0, 1 },  { 6.003, 2 },  { 5.995, 2 },
                           { 6.01, -1 }, { 7.0, 3 },     { 10.0, 4 }, { 10.011, -1 } };
    for (const auto& c : cases)
        EXPECT_EQ (ValueText::findOption (drive.options, c.value), c.option) << c.value;
}
