/*
 * Checks the embedded GUI document from several sides: that getXmlConfiguration returns the
 * embedded bytes and logs the load, and that the ShippedDocument element walk numbers parameters
 * in engine order and derives their keys. It also checks the key map and the two automation lists,
 * and that each parameter's range, labels, units and preset groups agree across ShippedDocument,
 * PresetGroupKeys and a ProcessorParameterStore built from the same text. Each test builds its own
 * document objects, so no state carries between tests. The final tests check the option lists of
 * selectors and the note menu against the range of the end knob.
 */
#include "params/GuiDocument.h"
#include "common/LogCapture.h"
#include "params/ParameterNumbers.h"
#include "params/PresetGroupKeys.h"
#include "params/ProcessorParameterStore.h"
#include "params/ShippedDocument.h"
#include "params/StringArrayPrinter.h"

#include <ThudmorBinaryData.h>
#include <gtest/gtest.h>

#include <cmath>

namespace
{
// Returns the combined text of the first child with the given tag, or an empty string when there
// is no such child; the contract test uses it to read a `units` child.
juce::String childText (const juce::XmlElement& element, const juce::String& tag)
{
    const auto* child = element.getChildByName (tag);
    return child != nullptr ? child->getAllSubText() : juce::String();
}

// Takes its argument by value and sorts it case-sensitively, so that group lists compare equal
// whatever order they were produced in.
juce::StringArray sorted (juce::StringArray array)
{
    array.sort (false);
    return array;
}
} // namespace

TEST (GuiDocument, IsTheEmbeddedTextAndLogsItsLoading)
{
    const LogCapture log;
    const auto text = getXmlConfiguration();

    // The embedded bytes are decoded as UTF-8 with their explicit size, so the comparison does not
    // depend on a terminating zero byte.
    EXPECT_EQ (text, juce::String::fromUTF8 (ThudmorBinary::gui_xml, ThudmorBinary::gui_xmlSize));
    EXPECT_TRUE (log.contains ("getXmlConfiguration", "DEBUG", "Release version"));
    EXPECT_TRUE (
        log.contains ("getXmlConfiguration", "DEBUG",
                      "Loading memory stream for GUI.XML with size " + juce::String (ThudmorBinary::gui_xmlSize)));
}

// Every walked element that is a parameter carries a number; the others carry a negative one.
TEST (GuiDocument, WalkNumbersTheFortyOneParametersAsTheEngineAddressesThem)
{
    const ShippedDocument document;
    ASSERT_TRUE (document.parsed());

    juce::StringArray parameterKeys;
    for (const auto& e : document.getElements())
        if (e.parameterNumber >= 0)
        {
            // The expected number is the count of parameters seen so far, so numbers must run 0,
            // 1, 2 … without gaps in document order; the third parameter element, for example,
            // must carry 2.
            EXPECT_EQ (e.parameterNumber, parameterKeys.size()) << e.key;
            parameterKeys.add (e.key);
        }

    // After the walk, the collected keys must match Param::keys position by position, tying
    // document order to the engine's numbering.
    ASSERT_EQ (parameterKeys.size(), (int) Param::count);
    for (int n = 0; n < Param::count; ++n)
        EXPECT_EQ (parameterKeys[n], juce::String (Param::keys[(size_t) n].data())) << n;
}

// The cases show that a key is not always the lowercased name: "Time" yields "body_pitchdecay" and
// "ONE" yields "attackoverlay_enable1", while containers and other non-parameter widgets carry -1.
TEST (GuiDocument, KeysFollowTagOrNameWithContainerPrefixes)
{
    struct Case
    {
        const char* name;
        const char* key;
        int parameterNumber;
    };
    const Case cases[]{
        { "Time", "body_pitchdecay", Param::bodyPitchDecay },
        { "Samp 2 Tune", "tweaks_attack2pitch", Param::tweaksAttack2Pitch },
        { "OUTPUT", "output", -1 },
        { "FILEBROWSER", "attack_file", -1 },
        { "ONE", "attackoverlay_enable1", Param::attackEnable1 },
    };

    const ShippedDocument document;
    for (const auto& c : cases)
    {
        // find returns the XML element itself, which has no parameter number, so the number is
        // checked separately against the walk below.
        const auto* element = document.find (c.key);
        ASSERT_NE (element, nullptr) << c.key;
        EXPECT_EQ (element->getStringAttribute ("name"), c.name);

        // Scans the whole walk for the entry with this key, because only the walk entries carry
        // parameter numbers.
        for (const auto& e : document.getElements())
        {
            if (e.key == c.key)
            {
                EXPECT_EQ (e.parameterNumber, c.parameterNumber) << c.key;
            }
        }
    }
}

TEST (GuiDocument, KeyMapNamesThePresetNamesExactly)
{
    const ShippedDocument document;
    // The comparison is ordered and exact, so an extra key-map entry or a reordering fails the
    // test.
    EXPECT_EQ (document.getKeyMapKeys(), juce::StringArray ({ "preset_name_all", "preset_name_attack" }));
}

TEST (GuiDocument, AutomationListsCoverEveryParameterOnce)
{
    const ShippedDocument document;
    const auto* order = document.getAutomationList ("order");
    const auto* hidden = document.getAutomationList ("hidden");
    ASSERT_NE (order, nullptr);
    ASSERT_NE (hidden, nullptr);

    const auto slots = parseAutomationList (*order, true);
    const auto hiddenKeys = parseAutomationList (*hidden, false);
    // 34 host slots plus the 7 hidden entries that are parameters add up to Param::count, that is
    // 41; the two other hidden entries are not parameters.
    ASSERT_EQ (slots.size(), 34);
    ASSERT_EQ (hiddenKeys.size(), 9);

    // The number written after "=" is only a reading aid; it must not lie.
    juce::StringArray lines;
    // Every non-empty line of the order list is one slot, taken after trimming, so the zero-based
    // line index is the slot; for example, the line "attack_gain=3" must be the fourth.
    lines.addLines (order->getAllSubText());
    lines.trim();
    lines.removeEmptyStrings();
    ASSERT_EQ (lines.size(), slots.size());
    for (int slot = 0; slot < lines.size(); ++slot)
        EXPECT_EQ (lines[slot].fromFirstOccurrenceOf ("=", false, false).getIntValue(), slot) << lines[slot];

    juce::StringArray parameterKeys;
    for (const auto& key : Param::keys)
        parameterKeys.add (juce::String (key.data()));

    int hiddenParameters = 0;
    for (const auto& key : hiddenKeys)
        if (parameterKeys.contains (key))
            ++hiddenParameters;
    // Only 7 of the 9 hidden keys are parameters; the two checked below are hidden names that have
    // no parameter.
    EXPECT_EQ (hiddenParameters, 7);
    EXPECT_FALSE (parameterKeys.contains ("tweaks_ampshape"));
    EXPECT_FALSE (parameterKeys.contains ("master_origsamp"));

    // Each parameter key must appear in exactly one of the two lists: a key in both lists, or in
    // neither, gives a sum other than 1.
    for (const auto& key : parameterKeys)
        EXPECT_EQ ((slots.contains (key) ? 1 : 0) + (hiddenKeys.contains (key) ? 1 : 0), 1) << key;
}

// The parameter set every preset, host state and compatibility table relies on.
TEST (GuiDocument, ParametersMatchTheirContract)
{
    // One row per parameter, in Param numbering order, because row n is compared with store
    // parameter n. The row holds the expected widget attributes, range, default and skew, unit
    // marker, host slot and preset groups.
    struct Row
    {
        const char* key;
        const char* label;
        const char* hostName; // nullptr: hidden, no slot
        const char* gui;
        double min, max, def, skew;
        const char* unit; // `units` text, "<db>" for a decibel display
        int slot;
        juce::StringArray groups;
    };
    // Shared group sets for the rows; they are compared unordered, through sorted.
    const juce::StringArray attack{ "attack", "all" }, attack2{ "attack2", "all" }, all{ "all" }, none{ "none" };

    // clang-format off
    const Row rows[] {
        { "attack_solo", "SOLO", nullptr, "button", 0, 1, 0, 1, "", -1, attack },
        { "attack_highpass", "High Pass", "Attack HPF", "knob", 10, 4000, 150, 0.5, "Hz", 1, attack },
        { "attack_decay", "Decay", "Attack Decay", "knob", 1, 800, 40, 0.25, "ms", 2, attack },
        { "attack_gain", "Gain", "Attack Gain", "knob", 0, 4, 1, 0.5, "<db>", 3, attack },
        { "attack2_solo", "SOLO", nullptr, "button", 0, 1, 0, 1, "", -1, attack2 },
        { "attack2_highpass", "High Pass", "Sample 2 HPF", "knob", 10, 10000, 150, 0.5, "Hz", 30, attack2 },
        { "attack2_decay", "Decay", "Sample 2 Decay", "knob", 1, 800, 40, 0.25, "ms", 31, attack2 },
        { "attack2_gain", "Gain", "Sample 2 Gain", "knob", 0, 4, 1, 0.5, "<db>", 32, attack2 },
        { "attackoverlay_enable1", "ONE", "Attack Enable", "AttackEnableButton", 0, 1, 1, 1, "", 0, all },
        { "attackoverlay_enable2", "TWO", "Sample 2 Enable", "AttackEnableButton", 0, 1, 0, 1, "", 29, all },
        { "body_body", "BODY", "Body Enable", "panelenable", 0, 1, 1, 1, "", 4, all },
        { "body_splitattack", "SPLIT OUTPUT", nullptr, "button", 0, 1, 0, 1, "", -1, none },
        { "body_attack", "Attack", "Body Attack", "knob", 0, 40, 1, 0.5, "ms", 5, all },
        { "body_hold", "Hold", "Body Hold", "knob", 0, 1500, 50, 0.2, "ms", 6, all },
        { "body_decay", "Decay", "Body Decay", "knob", 15, 5000, 50, 0.32, "ms", 7, all },
        { "body_deep", "Deep", "Body Deep", "knob", 0, 50, 10, 1, "", 8, all },
        { "body_curve", "Curve", "Body Curve", "knob", 0.01, 0.9, 0.9, 0.2, "", 9, all },
        { "body_mode", "BODY MODE", nullptr, "multicompact", 0, 10, 0, 1, "", -1, all },
        { "body_start", "Start", "Body Pitch Start", "knob", 45, 16000, 500, 0.5, "Hz", 10, all },
        { "body_pitchdecay", "Time", "Body Pitch Decay", "knob", 1, 200, 10, 0.4, "ms", 11, all },
        { "body_end", "End", "Body Pitch End", "knob", 40, 70, 52, 0.5, "Hz", 12, all },
        { "tweaks_time", "Position", "Shaper A Position", "knob", 0, 100, 10, 0.4, "ms", 13, all },
        { "tweaks_width", "Width", "Shaper A Width", "knob", 2.5, 30, 10, 1, "ms", 14, all },
        { "tweaks_cut", "Cut", "Shaper A Cut", "knob", 0, 1, 0, 2, "", 15, all },
        { "tweaks_punch", "Punch", "Shaper B Punch", "knob", -1, 1, 0, 1, "", 23, all },
        { "tweaks_attack2pitch", "Samp 2 Tune", "Sample 2 Pitch", "knob", -24, 24, 0, 1, "", 33, attack },
        { "tweaks_attackpitch", "Samp 1 Tune", "Sample Pitch", "knob", -24, 24, 0, 1, "", 18, attack },
        { "tweaks_bodygain", "Body Gain", "Body Gain", "knob", 0, 2, 1, 0.5, "<db>", 20, all },
        { "tweaks_toughchirp", "Tune Attack", "Tune Attack", "knob", 0.1, 1.4, 1, 1, "", 24, all },
        { "tweaks_hpf", "High Pass", "High Pass", "multipopup", 0, 50, 30, 1, "", 17, all },
        { "tweaks_velsens", "Vel Sens", "Vel Sens", "knob", 0, 100, 10, 1, "%", 19, all },
        { "tweaks_midikeys", "Pitch", nullptr, "multipopup", 0, 1, 0, 1, "", -1, all },
        { "tweaks_eqgain", "Mid Gain", "EQ Gain", "knob", -20, 20, 0, 1, "db", 25, all },
        { "tweaks_eqfreq", "Mid Freq", "EQ Frequency", "knob", 50, 6000, 500, 0.4, "Hz", 26, all },
        { "tweaks_hishelf", "Hi Shelf", "EQ Hi Shelf", "knob", -12, 12, 0, 1, "db", 27, all },
        { "waveform_drivemode", "DRIVE MODE", nullptr, "multicompact", 0, 10, 0, 1, "", -1, all },
        { "waveform_drive", "Drive", "Drive", "knob", 0, 6, 0, 0.25, "", 16, all },
        { "waveform_phase", "Phase", "Phase", "knob", 0, 1, 0, 1, "", 28, all },
        { "master_level", "Level", "Master Level", "knob", 0, 2, 0.5, 0.5, "<db>", 21, all },
        { "master_oneshot", "ONE SHOT", "One Shot Enable", "button", 0, 1, 1, 1, "", 22, none },
        { "master_autoplay", "AUTO PLAY", nullptr, "button", 0, 1, 0, 1, "", -1, none },
    };
    // clang-format on
    static_assert (std::size (rows) == Param::count);

    // Three readers of the same shipped text are compared: the element walk, the preset groups and
    // the built parameter store.
    const ShippedDocument document;
    const PresetGroupKeys groups;
    ProcessorParameterStore store;
    ASSERT_TRUE (store.buildFromDocument (getXmlConfiguration()));

    for (int n = 0; n < Param::count; ++n)
    {
        const auto& row = rows[n];
        SCOPED_TRACE (row.key);
        // ASSERT stops this row on a key mismatch, since every later check would then compare the
        // wrong parameter.
        ASSERT_EQ (store.getKey (n), row.key);

        // The row values are written as doubles and cast to float before comparing, so a value
        // such as 0.01 is matched at float precision.
        EXPECT_EQ (store.getMinimum (n), (float) row.min);
        EXPECT_EQ (store.getMaximum (n), (float) row.max);
        EXPECT_EQ (store.getValue (n), (float) row.def);
        EXPECT_EQ (store.getSkew (n), (float) row.skew);

        // Hidden parameters have slot -1; for hosted ones the slot mapping is checked in both
        // directions, and the host name is looked up by slot.
        EXPECT_EQ (store.getSlotOfParameter (n), row.slot);
        if (row.slot >= 0)
        {
            EXPECT_EQ (store.getParameterNumberOfSlot (row.slot), n);
            EXPECT_EQ (store.getParameterName (row.slot), row.hostName);
        }

        const auto* element = document.find (row.key);
        ASSERT_NE (element, nullptr);
        EXPECT_EQ (element->getStringAttribute ("name"), row.label);
        EXPECT_EQ (element->getStringAttribute ("gui"), row.gui);
        // A `db` child takes precedence over any `units` text and is reported as the "<db>" marker
        // used in the rows.
        const auto unit =
            element->getChildByName ("db") != nullptr ? juce::String ("<db>") : childText (*element, "units");
        EXPECT_EQ (unit, row.unit);

        EXPECT_EQ (sorted (groups.getGroupsOfKey (row.key)), sorted (row.groups));
    }
}

// Options must appear in document order with exact labels and colour attributes; an absent colour
// reads as an empty string.
TEST (GuiDocument, SelectorsOfferTheirOptions)
{
    struct Option
    {
        float value;
        const char* label;
        const char* colour; // empty: the widget's default
    };
    struct Case
    {
        const char* key;
        std::vector<Option> options;
    };
    // Labels are matched exactly, including leading spaces such as " 25Hz".
    const Case cases[]{
        { "body_mode", { { 0, "ORIG", "" }, { 1, "TOUGH", "orange" } } },
        { "tweaks_hpf", { { 0, "OFF", "red" }, { 25, " 25Hz", "" }, { 30, " 30Hz", "" }, { 40, " 40Hz", "" } } },
        { "tweaks_midikeys", { { 0, "FIXED", "" }, { 1, "MIDI", "" } } },
        { "waveform_drivemode",
          { { 0, "DIST", "" }, { 4, "DIRTY", "" }, { 6, "WT-C", "" }, { 7, "HUM", "" }, { 10, "CLIPPER", "" } } },
    };

    const ShippedDocument document;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        const auto* element = document.find (c.key);
        ASSERT_NE (element, nullptr);

        std::vector<const juce::XmlElement*> options;
        for (const auto* option : element->getChildWithTagNameIterator ("option"))
            options.push_back (option);

        ASSERT_EQ (options.size(), c.options.size());
        for (size_t i = 0; i < options.size(); ++i)
        {
            // The value attribute is parsed as a double and then compared as a float.
            EXPECT_EQ ((float) options[i]->getStringAttribute ("value").getDoubleValue(), c.options[i].value);
            EXPECT_EQ (options[i]->getAllSubText(), c.options[i].label);
            EXPECT_EQ (options[i]->getStringAttribute ("colour"), c.options[i].colour);
        }
    }
}

TEST (GuiDocument, NoteMenuOffersNotesWithinTheEndKnobsRange)
{
    // Equal-tempered frequency of a note name such as "F#1" (A4 = 440 Hz); 0 if unreadable.
    const auto frequencyOf = [] (const juce::String& name)
    {
        // This string places each natural note at its semitone: C=0, D=2, E=4, F=5, G=7, A=9,
        // B=11. Any other first character gives -1.
        const auto semitone = juce::String ("C D EF G A B").indexOfChar (name[0]);
        // An unreadable name returns 0, which then fails the 40 Hz lower bound below.
        if (semitone < 0 || name.isEmpty())
            return 0.0;
        const bool sharp = name[1] == '#';
        const auto octave = name.substring (sharp ? 2 : 1).getIntValue();
        // With C-1 taken as MIDI note 0, "F#1" gives 5 + 1 + 12 × 2 = 30, and 440 × 2^((30 − 69) /
        // 12) ≈ 46.25 Hz.
        const auto midiNote = semitone + (sharp ? 1 : 0) + 12 * (octave + 1);
        return 440.0 * std::pow (2.0, (midiNote - 69) / 12.0);
    };

    const ShippedDocument document;
    const auto* menu = document.find ("body_note");
    ASSERT_NE (menu, nullptr);

    juce::StringArray names;
    for (const auto* item : menu->getChildWithTagNameIterator ("item"))
    {
        names.add (item->getStringAttribute ("name"));
        // The end knob reads the chosen value as a note name.
        const auto frequency = frequencyOf (item->getStringAttribute ("value"));
        // The bounds 40 and 70 are the body_end minimum and maximum from the contract test.
        EXPECT_GE (frequency, 40.0) << item->getStringAttribute ("value");
        EXPECT_LE (frequency, 70.0) << item->getStringAttribute ("value");
    }
    // The list runs from E1 (about 41.2 Hz) to C#2 (about 69.3 Hz), the notes that fit within 40
    // to 70 Hz.
    EXPECT_EQ (names, juce::StringArray ({ "E1", "F1", "F#1", "G1", "G#1", "A1", "A#1", "B1", "C2", "C#2" }));
}
