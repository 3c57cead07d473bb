/*
 * Tests ProcessorParameterStore as the host and the engine see it. The ShippedStore fixture builds
 * the store from the shipped document and provides helpers that snapshot values, read
 * non-parameter data and apply XML states. The tests cover the mapping from slots to parameters,
 * normalisation through the skew, value texts in both directions, and state loading with its error
 * paths. They also cover merging and replacing non-parameter data, change flags that each consumer
 * reads once, the compatibility mode, per-block ramps, and rejection of documents that do not fit.
 * Each test gets a fresh fixture, so the state set in one test does not reach another.
 */
#include "params/ProcessorParameterStore.h"
#include "common/LogCapture.h"
#include "params/GuiDocument.h"
#include "params/ParameterNumbers.h"
#include "params/StringArrayPrinter.h"
#include "support/XmlParsing.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace
{
// Parses text into an element, recording a test failure on bad input but still returning the null
// pointer so the caller decides what to do.
std::unique_ptr<juce::XmlElement> xml (const juce::String& text)
{
    auto element = parseXmlSafely (text);
    EXPECT_NE (element, nullptr) << text;
    return element;
}

// Tag names of the direct children, in stored order.
juce::StringArray childTags (const juce::XmlElement& element)
{
    juce::StringArray tags;
    for (const auto* child : element.getChildIterator())
        tags.add (child->getTagName());
    return tags;
}

class ShippedStore : public testing::Test
{
protected:
    // An ASSERT in SetUp aborts the test before its body runs, so no test body runs against an
    // unbuilt store.
    void SetUp() override
    {
        // copyValuesToDefaults runs after every build, before each test body.
        ASSERT_TRUE (store.buildFromDocument (getXmlConfiguration()));
        store.copyValuesToDefaults();
    }

    // Snapshot of every parameter value, indexed by parameter number, for comparing before and
    // after an operation.
    [[nodiscard]] std::array<float, Param::count> values() const
    {
        std::array<float, Param::count> v{};
        for (int n = 0; n < Param::count; ++n)
            v[(size_t) n] = store.getValue (n);
        return v;
    }

    // Child tags of a copy of all non-parameter data, which shows both the order of entries and
    // their tag spelling.
    [[nodiscard]] juce::StringArray dataTags() const { return childTags (*store.getAllNonParameterDataCopy()); }

    // The "<missing>" text tells an absent entry apart from an entry with empty text.
    [[nodiscard]] juce::String dataText (const juce::String& key) const
    {
        const auto entry = store.getNonParameterDataCopy (key);
        return entry != nullptr ? entry->getAllSubText() : juce::String ("<missing>");
    }

    // The parsed state stays owned here and is freed when the call returns; the store only
    // receives the raw pointer.
    void apply (const juce::String& text, bool mergeData, bool applyCompatibility)
    {
        const auto state = xml (text);
        store.setStateInformationFromXml (state.get(), mergeData, applyCompatibility);
    }

    // Reads every pending change flag, so that a test sees only what it caused.
    void drainFlags (const juce::StringArray& keys)
    {
        // A flag is kept per key and per consumer, so every consumer index is read to clear them
        // all.
        for (const auto& key : keys)
            for (int consumer = 0; consumer < ProcessorParameterStore::consumerCount; ++consumer)
                (void) store.takeDataChanged (key, consumer);
    }

    ProcessorParameterStore store;
};
} // namespace

// The names are listed by host slot, which is not the parameter number: slot 0 is
// attackoverlay_enable1 and slot 33 is tweaks_attack2pitch, while 41 parameters are built.
TEST_F (ShippedStore, HostSeesThirtyFourParametersInSlotOrder)
{
    const char* const names[]{ "Attack Enable",  "Attack HPF",        "Attack Decay",     "Attack Gain",
                               "Body Enable",    "Body Attack",       "Body Hold",        "Body Decay",
                               "Body Deep",      "Body Curve",        "Body Pitch Start", "Body Pitch Decay",
                               "Body Pitch End", "Shaper A Position", "Shaper A Width",   "Shaper A Cut",
                               "Drive",          "High Pass",         "Sample Pitch",     "Vel Sens",
                               "Body Gain",      "Master Level",      "One Shot Enable",  "Shaper B Punch",
                               "Tune Attack",    "EQ Gain",           "EQ Frequency",     "EQ Hi Shelf",
                               "Phase",          "Sample 2 Enable",   "Sample 2 HPF",     "Sample 2 Decay",
                               "Sample 2 Gain",  "Sample 2 Pitch" };

    ASSERT_EQ (store.getNumParameters(), (int) std::size (names));
    for (int slot = 0; slot < store.getNumParameters(); ++slot)
        EXPECT_EQ (store.getParameterName (slot), names[slot]) << slot;

    EXPECT_EQ (store.getKey (store.getParameterNumberOfSlot (0)), "attackoverlay_enable1");
    EXPECT_EQ (store.getKey (store.getParameterNumberOfSlot (33)), "tweaks_attack2pitch");
    EXPECT_EQ (store.getNumBuiltParameters(), Param::count);
}

// Slots from 34 on report "Unknown", read as 0 and ignore writes; negative slots are also checked
// for the text calls.
TEST_F (ShippedStore, IndexesPastTheLastSlotAreInert)
{
    const auto before = values();
    for (const int slot : { 34, 40, 1000 })
    {
        EXPECT_EQ (store.getParameterName (slot), "Unknown");
        EXPECT_EQ (store.getParameter (slot), 0.0f);
        EXPECT_EQ (store.getParameterDefaultValue (slot), 0.0f);
        store.setParameter (slot, 0.75f);
    }
    EXPECT_EQ (values(), before);
    for (const int slot : { -1, 34, 1000 })
    {
        EXPECT_TRUE (store.getParameterText (slot).isEmpty());
        EXPECT_TRUE (store.getParameterText (slot, 0.5f).isEmpty());
        EXPECT_EQ (store.getParameterValueForText (slot, "1"), 0.0f);
    }
}

TEST_F (ShippedStore, NormalisesThroughTheSkew)
{
    const auto slot = store.getSlotOfParameter (Param::bodyDecay);
    // The normalised position is ((value − min) / (max − min))^skew: (50 − 15) / (5000 − 15) = 35
    // / 4985 ≈ 0.00702, and 0.00702^0.32 ≈ 0.2046.
    const auto expected = std::pow ((50.0f - 15.0f) / 4985.0f, 0.32f);

    EXPECT_NEAR (expected, 0.2046f, 1e-4f);
    EXPECT_FLOAT_EQ (store.getParameterDefaultValue (slot), expected);
    EXPECT_FLOAT_EQ (store.getParameter (slot), expected);

    // Host positions come back as the values they stand for.
    store.setParameter (slot, expected);
    EXPECT_NEAR (store.getValue (Param::bodyDecay), 50.0f, 1e-3f);
}

// For every slot, positions 0 and 1 must land exactly on the minimum and maximum, and read back
// exactly as 0 and 1.
TEST_F (ShippedStore, EndsOfTheHostRangeGiveExactlyMinimumAndMaximum)
{
    for (int slot = 0; slot < store.getNumParameters(); ++slot)
    {
        const auto n = store.getParameterNumberOfSlot (slot);
        SCOPED_TRACE (store.getKey (n).toStdString());

        store.setParameter (slot, 0.0f);
        EXPECT_EQ (store.getValue (n), store.getMinimum (n));
        EXPECT_EQ (store.getParameter (slot), 0.0f);

        store.setParameter (slot, 1.0f);
        EXPECT_EQ (store.getValue (n), store.getMaximum (n));
        EXPECT_EQ (store.getParameter (slot), 1.0f);
    }
}

// A stored value outside the range is kept as it is, while its host position is clamped to [0, 1].
TEST_F (ShippedStore, StoredValuesOutsideTheRangeAreKeptAndShownClamped)
{
    struct Case
    {
        Param::Number parameter;
        const char* text;
        float value;
        float normalised;
    };
    const Case cases[]{
        { Param::bodyDecay, "20000", 20000.0f, 1.0f },
        { Param::bodyDecay, "5", 5.0f, 0.0f },      // below the minimum under a skew: no real position
        { Param::tweaksPunch, "-3", -3.0f, 0.0f },  // linear
        { Param::tweaksEqGain, "45", 45.0f, 1.0f }, // linear
    };

    for (const auto& c : cases)
    {
        const auto key = juce::String (Param::keys[(size_t) c.parameter].data());
        SCOPED_TRACE (key + "=" + c.text);
        // Builds a state with a `float` element whose attribute is the parameter key, merged
        // without compatibility handling.
        apply ("<VELLMARK><float " + key + "=\"" + c.text + "\"/></VELLMARK>", true, false);

        EXPECT_EQ (store.getValue (c.parameter), c.value);
        const auto normalised = store.getParameter (store.getSlotOfParameter (c.parameter));
        EXPECT_TRUE (std::isfinite (normalised));
        EXPECT_EQ (normalised, c.normalised);
    }
}

TEST_F (ShippedStore, HostTextsAreTheEditorsValueTexts)
{
    struct Case
    {
        Param::Number parameter;
        float value;
        const char* text;
    };
    // Decibel displays use 20·log10 of the value: 0.5 gives −6.02, shown as "-6.0db", 2 gives
    // "6.0db" and 0 gives "-inf". bodyEnd at about 41.2034 shows the note E1, but 52 shows
    // "52.0Hz". tweaksHpf at an option value shows that option's label without its leading space,
    // and 27.5, which matches no option, shows "27.5".
    const Case cases[]{
        { Param::attackHighpass, 150.0f, "150.0Hz" },
        { Param::attackDecay, 40.0f, "40.0ms" },
        { Param::attackGain, 0.0f, "-inf" },
        { Param::attackGain, 0.5f, "-6.0db" },
        { Param::masterLevel, 2.0f, "6.0db" },
        { Param::bodyEnd, 41.2034f, "E1" },
        { Param::bodyEnd, 52.0f, "52.0Hz" },
        { Param::bodyCurve, 0.9f, "0.90" },
        { Param::tweaksHpf, 0.0f, "OFF" },
        { Param::tweaksHpf, 30.0f, "30Hz" },
        { Param::tweaksHpf, 27.5f, "27.5" },
        { Param::tweaksVelSens, 10.0f, "10.0%" },
        { Param::tweaksEqGain, -6.0f, "-6.0db" },
        { Param::tweaksPunch, 0.0f, "0.0" },
        { Param::masterOneShot, 1.0f, "On" },
        { Param::attackEnable2, 0.0f, "Off" },
        { Param::bodyBody, 1.0f, "On" },
    };
    for (const auto& c : cases)
    {
        const auto slot = store.getSlotOfParameter (c.parameter);
        ASSERT_GE (slot, 0) << c.text;
        store.setValue (c.parameter, c.value);
        EXPECT_EQ (store.getParameterText (slot), c.text);
        // The text from the current value and the text from an explicit position must agree.
        EXPECT_EQ (store.getParameterText (slot, store.toNormalised (c.parameter, c.value)), c.text);
    }
}

TEST_F (ShippedStore, EverySlotReadsItsOwnTextBack)
{
    for (int slot = 0; slot < store.getNumParameters(); ++slot)
    {
        const auto n = store.getParameterNumberOfSlot (slot);
        const auto& display = store.getDisplay (n);
        // 41 evenly spaced positions per slot, both ends included.
        for (int step = 0; step <= 40; ++step)
        {
            const auto position = (float) step / 40.0f;
            const auto value = store.fromNormalised (n, position);
            const auto text = store.getParameterText (slot, position);
            SCOPED_TRACE (store.getKey (n) + " at " + juce::String (value) + ": " + text);
            ASSERT_TRUE (text.isNotEmpty());

            const auto back = store.getParameterValueForText (slot, text);
            ASSERT_TRUE (back >= 0.0f && back <= 1.0f);

            // Within the display's rounding (a twentieth of a decibel, half the last decimal) and
            // a float's precision.
            const auto tolerance = display.decibels ? 0.006f * value
                                                    : 0.5f * std::pow (10.0f, (float) -display.decimalPlaces)
                                                          + 1.0e-5f * std::abs (value) + 1.0e-6f;
            EXPECT_NEAR (store.fromNormalised (n, back), value, tolerance);

            // A text read back shows as itself.
            const auto shown = store.getParameterText (slot, back);
            // Turning a shown text into a position and back must give the same text.
            EXPECT_EQ (store.getParameterText (slot, store.getParameterValueForText (slot, shown)), shown);
        }
    }
}

TEST_F (ShippedStore, TypedHostTextsAreLimitedToTheRangeOrIgnored)
{
    // Typed Hz values are clamped to the 10–4000 range, and unreadable or non-finite texts return
    // the current position unchanged.
    const auto slot = store.getSlotOfParameter (Param::attackHighpass);
    store.setValue (Param::attackHighpass, 150.0f);
    const auto current = store.getParameter (slot);

    struct Case
    {
        const char* text;
        float value; // what the text stands for; NaN: the current value stays
    };
    const auto unchanged = std::numeric_limits<float>::quiet_NaN();
    const Case cases[]{
        { "1000", 1000.0f }, { "1000 Hz", 1000.0f }, { "99999", 4000.0f }, { "-5", 10.0f },
        { "", unchanged },   { "abc", unchanged },   { "nan", unchanged }, { "inf", unchanged },
    };
    for (const auto& c : cases)
    {
        const auto normalised = store.getParameterValueForText (slot, c.text);
        const auto expected = std::isnan (c.value) ? current : store.toNormalised (Param::attackHighpass, c.value);
        EXPECT_FLOAT_EQ (normalised, expected) << '"' << c.text << '"';
    }

    // Typed notes and decibels, through their own slots.
    const auto endSlot = store.getSlotOfParameter (Param::bodyEnd);
    // Flat note names are accepted: Bb1 is about 58.27 Hz. "H1" is not readable, so the current
    // position of 52 Hz comes back.
    EXPECT_NEAR (store.fromNormalised (Param::bodyEnd, store.getParameterValueForText (endSlot, "Bb1")), 58.27f, 0.01f);
    store.setValue (Param::bodyEnd, 52.0f);
    EXPECT_EQ (store.getParameterValueForText (endSlot, "H1"), store.getParameter (endSlot));

    const auto gainSlot = store.getSlotOfParameter (Param::attackGain);
    // Typed decibels convert to gain: −6 dB gives about 0.501; "-inf" maps to position 0, and +40
    // dB is clamped to position 1.
    EXPECT_NEAR (store.fromNormalised (Param::attackGain, store.getParameterValueForText (gainSlot, "-6")), 0.501f,
                 0.001f);
    EXPECT_EQ (store.getParameterValueForText (gainSlot, "-inf"), 0.0f);
    EXPECT_EQ (store.getParameterValueForText (gainSlot, "+40"), 1.0f);
}

TEST_F (ShippedStore, ParameterTextReadsAsANumberOrZero)
{
    struct Case
    {
        const char* text;
        float value;
    };
    const Case cases[]{
        { "0.25", 0.25f }, { "-1e38", -1e38f }, { "12abc", 12.0f }, // leading number, trailing text ignored
        { "abc", 0.0f },   { "", 0.0f },        { "nan", 0.0f },
        { "inf", 0.0f },   { "-inf", 0.0f },    { "1e39", 0.0f }, // beyond a float: not a value a parameter can hold
    };

    // The parameter object is looked up by parameter number, not by slot.
    auto* parameter = store.getParameterObject (Param::bodyDecay);
    ASSERT_NE (parameter, nullptr);
    for (const auto& c : cases)
    {
        store.setValue (Param::bodyDecay, 77.0f);
        // setFromString takes a leading number and ignores trailing text; anything non-finite or
        // beyond the float range sets 0.
        parameter->setFromString (c.text);
        EXPECT_EQ (store.getValue (Param::bodyDecay), c.value) << '"' << c.text << '"';
    }
}

TEST_F (ShippedStore, ParameterTextHasSixSignificantDigits)
{
    struct Case
    {
        float value;
        const char* text;
    };
    // toString shows six significant digits and drops trailing zeros, so 1/3 gives "0.333333" and
    // 150 gives "150".
    const Case cases[]{ { 0.5f, "0.5" }, { 150.0f, "150" }, { 1.0f / 3.0f, "0.333333" }, { -24.0f, "-24" } };

    const auto* parameter = store.getParameterObject (Param::bodyDecay);
    ASSERT_NE (parameter, nullptr);
    for (const auto& c : cases)
    {
        store.setValue (Param::bodyDecay, c.value);
        EXPECT_EQ (parameter->toString(), c.text);
    }
}

TEST_F (ShippedStore, StateSetsTheNamedParametersOnly)
{
    store.setValue (Param::bodyHold, 123.0f);
    // Elements named Parameters and FLOAT both deliver values, whatever their tag spelling.
    // Attribute names must match exactly, so Body_Attack and nosuch change nothing.
    apply ("<VELLMARK><Parameters body_decay=\"300\" Body_Attack=\"9\" nosuch=\"1\"/>"
           "<FLOAT master_level=\"1.5\"/></VELLMARK>",
           true, false);

    EXPECT_EQ (store.getValue (Param::bodyDecay), 300.0f);
    EXPECT_EQ (store.getValue (Param::masterLevel), 1.5f);
    EXPECT_EQ (store.getValue (Param::bodyAttack), 1.0f); // attribute names are exact
    // A parameter the state does not name keeps its earlier value instead of returning to its
    // default.
    EXPECT_EQ (store.getValue (Param::bodyHold), 123.0f);
    EXPECT_TRUE (store.stateApplied);
}

TEST_F (ShippedStore, NullStateIsLoggedAndOnlyMarksTheDataChanged)
{
    // Stores an entry first, then drains its flags and clears both state markers, so only the
    // effect of the null call is observed.
    apply ("<VELLMARK><data><attack_file>A</attack_file></data></VELLMARK>", false, false);
    drainFlags ({ "attack_file" });
    store.stateApplied = false;
    store.stateDataReplaced = false;
    const auto before = values();
    const LogCapture log;

    // A null state leaves values and data untouched, but it still sets both markers and raises the
    // data change flags.
    store.setStateInformationFromXml (nullptr, false, true);

    EXPECT_TRUE (log.contains ("setStateInformationFromXml", "ERROR", "called with null pointer"));
    EXPECT_EQ (values(), before);
    EXPECT_EQ (dataText ("attack_file"), "A");
    EXPECT_TRUE (store.stateApplied);
    EXPECT_TRUE (store.stateDataReplaced);
    EXPECT_TRUE (store.takeDataChanged ("attack_file", 0));
}

TEST_F (ShippedStore, StateWithAnotherRootChangesNothing)
{
    apply ("<VELLMARK><data><attack_file>A</attack_file></data></VELLMARK>", false, false);
    drainFlags ({ "attack_file" });
    store.stateApplied = false;
    store.stateDataReplaced = false;
    const auto before = values();
    const LogCapture log;

    // A state whose root is not VELLMARK is ignored as a whole, including its info element: the
    // compatibility mode stays 2, the markers stay false and no flag is raised.
    apply ("<PRESET><float body_decay=\"300\"/><data><attack_file>B</attack_file></data>"
           "<info compatibilitymode=\"1\"/></PRESET>",
           false, true);

    EXPECT_TRUE (log.contains ("setStateInformationFromXml", "ERROR", "Invalid XML; VELLMARK tag not found"));
    EXPECT_EQ (values(), before);
    EXPECT_EQ (dataText ("attack_file"), "A");
    EXPECT_EQ (store.getCompatibilityMode(), 2);
    EXPECT_FALSE (store.stateApplied);
    EXPECT_FALSE (store.stateDataReplaced);
    EXPECT_FALSE (store.takeDataChanged ("attack_file", 0));
}

// Merging matches entries by tag without regard to case: the stored namesake is removed, and the
// incoming entry is appended at the end with its own tag spelling.
TEST_F (ShippedStore, MergedEntriesReplaceTheirNamesakesAtTheEnd)
{
    apply ("<VELLMARK><data><attack_file>old</attack_file><attack2_file>two</attack2_file></data></VELLMARK>", false,
           false);
    apply ("<vellmark><NonParameterData><ATTACK_FILE>new</ATTACK_FILE><preset_name_all>Kick</preset_name_all>"
           "</NonParameterData></vellmark>",
           true, false);

    EXPECT_EQ (dataTags(), juce::StringArray ({ "attack2_file", "ATTACK_FILE", "preset_name_all" }));
    EXPECT_EQ (dataText ("attack_file"), "new");
    EXPECT_EQ (dataText ("attack2_file"), "two");
    EXPECT_EQ (store.getAllNonParameterDataCopy()->getTagName(), "data"); // merging keeps the stored tag
}

TEST_F (ShippedStore, ReplacedDataKeepsForeignEntriesAndItsOwnTag)
{
    apply ("<VELLMARK><data><attack2_file>two</attack2_file></data></VELLMARK>", false, false);
    const LogCapture log;

    // Replacing takes the incoming data element as a whole, with its tag, its attributes and any
    // unknown children, and drops earlier entries such as attack2_file.
    apply ("<VELLMARK><NonParameterData origin=\"old\"><attack_file>A</attack_file><mystery x=\"1\"/>"
           "</NonParameterData></VELLMARK>",
           false, false);

    EXPECT_TRUE (log.contains ("setAllNonParameterData", "DEBUG", "called"));
    const auto copy = store.getAllNonParameterDataCopy();
    EXPECT_EQ (copy->getTagName(), "NonParameterData");
    EXPECT_EQ (copy->getStringAttribute ("origin"), "old");
    EXPECT_EQ (childTags (*copy), juce::StringArray ({ "attack_file", "mystery" }));
    // Lookups by key ignore case, so "MYSTERY" finds "mystery".
    EXPECT_EQ (store.getNonParameterDataCopy ("MYSTERY")->getStringAttribute ("x"), "1");
    EXPECT_EQ (store.getNonParameterDataCopy ("attack2_file"), nullptr);
    EXPECT_TRUE (store.stateDataReplaced);
}

TEST_F (ShippedStore, SingleEntryIsReplacedInPlaceAndFlaggedForEveryConsumer)
{
    apply ("<VELLMARK><data><a>1</a><attack_file>A</attack_file><c>3</c></data></VELLMARK>", false, false);
    drainFlags ({ "a", "attack_file", "c" });

    // A single existing entry is replaced at its own position with the new tag spelling, while a
    // new key is appended at the end.
    store.setNonParameterData (*xml ("<Attack_File>B</Attack_File>"));
    store.setNonParameterData (*xml ("<preset_name_all>Kick</preset_name_all>"));

    EXPECT_EQ (dataTags(), juce::StringArray ({ "a", "Attack_File", "c", "preset_name_all" }));
    EXPECT_EQ (dataText ("attack_file"), "B");
    // The replaced entry is flagged for every consumer, and an untouched entry such as "a" for
    // none.
    for (int consumer = 0; consumer < ProcessorParameterStore::consumerCount; ++consumer)
    {
        EXPECT_TRUE (store.takeDataChanged ("Attack_File", consumer)) << consumer;
        EXPECT_FALSE (store.takeDataChanged ("a", consumer)) << consumer;
    }
}

TEST_F (ShippedStore, ChangeFlagsAreReadOncePerConsumer)
{
    // A flag that was never raised reads false.
    EXPECT_FALSE (store.takeDataChanged ("attack_file", 1)); // never set

    apply ("<VELLMARK><data><attack_file>A</attack_file></data></VELLMARK>", true, false);

    // Reading a flag clears it only for that consumer; consumers 0 and 2 still see their own
    // flags.
    EXPECT_TRUE (store.takeDataChanged ("attack_file", 1));
    EXPECT_FALSE (store.takeDataChanged ("attack_file", 1));
    EXPECT_TRUE (store.takeDataChanged ("attack_file", 0));
    EXPECT_TRUE (store.takeDataChanged ("attack_file", 2));

    // Every applied state marks all entries again, even one without data.
    apply ("<VELLMARK/>", true, false);
    EXPECT_TRUE (store.takeDataChanged ("attack_file", 1));
}

TEST_F (ShippedStore, InfoSelectsTheCompatibilityMode)
{
    struct Case
    {
        const char* info; // nullptr: the state has no info element
        bool applyCompatibility;
        int startMode;
        int mode;
        bool isLatest;
    };
    // Mode 1 is the oldest and mode 2 the latest: a missing attribute selects 1, while 0, 7 or
    // unreadable text selects 2. The mode stays unchanged when compatibility is not applied or the
    // state has no info element, and an uppercase INFO tag is still read.
    const Case cases[]{
        { "<info/>", true, 2, 1, false }, // missing attribute: the oldest mode
        { "<info compatibilitymode=\"1\"/>", true, 2, 1, false },
        { "<info compatibilitymode=\"2\"/>", true, 1, 2, true },
        { "<info compatibilitymode=\"0\"/>", true, 1, 2, true }, // out of range: the latest
        { "<info compatibilitymode=\"7\"/>", true, 1, 2, true },
        { "<INFO compatibilitymode=\"abc\"/>", true, 1, 2, true },
        { "<info compatibilitymode=\"2\"/>", false, 1, 1, false }, // presets leave the mode alone
        { nullptr, true, 1, 1, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.info != nullptr ? c.info : "no info");
        store.setCompatibilityMode (c.startMode);
        // The flag is set to match the start mode, so each case begins from a consistent state.
        store.isLatestCompatibilityMode = c.startMode == 2;

        apply (juce::String ("<VELLMARK>") + (c.info != nullptr ? c.info : "") + "</VELLMARK>", false,
               c.applyCompatibility);

        EXPECT_EQ (store.getCompatibilityMode(), c.mode);
        // The value object must report the same mode as the getter.
        EXPECT_EQ ((int) store.getCompatibilityModeValue().getValue(), c.mode);
        EXPECT_EQ (store.isLatestCompatibilityMode.load(), c.isLatest);
    }
}

// A value glides across the one host block in which it changed, and only there. One that changed
// while no voice read it (a preset chosen between notes) has arrived when the next note reads it.
TEST_F (ShippedStore, RampsGlideAcrossTheBlockOfAChangeWhetherAVoiceReadsThemOrNot)
{
    // Linear ramp across the block after a change: at sample 50 of 100, 1 + (0.5 − 1) × 50 / 100 =
    // 0.75.
    const auto n = Param::tweaksBodyGain;
    store.setValue (n, 1.0f);
    // Aligns the ramp start with the current value, so the first block glides from 1.
    store.snapRampsToValues();

    store.setValue (n, 0.5f);
    store.prepareBlock (100);
    EXPECT_FLOAT_EQ (store.getRampedValue (n, 0), 1.0f);
    EXPECT_FLOAT_EQ (store.getRampedValue (n, 50), 0.75f);
    // In the block after the change, the value is held flat at its target.
    store.prepareBlock (100);
    EXPECT_FLOAT_EQ (store.getRampedValue (n, 0), 0.5f);

    store.setValue (n, 0.25f);
    // The change at 0.25 glides through a block that no sample reads, so the next block holds 0.25
    // from its first sample to its last.
    store.prepareBlock (100); // nothing reads this block
    store.prepareBlock (100);
    EXPECT_FLOAT_EQ (store.getRampedValue (n, 0), 0.25f);
    EXPECT_FLOAT_EQ (store.getRampedValue (n, 99), 0.25f);
}

TEST (ProcessorParameterStoreBuild, RejectsDocumentsThatDoNotFit)
{
    // Appending one more parameter element raises the count from 41 to 42.
    const auto withExtraParameter = []
    {
        auto root = parseXmlSafely (getXmlConfiguration());
        root->addChildElement (new juce::XmlElement ("parameter"));
        return root->toString();
    }();
    // Inserts an unknown name into the automation order right after the attack_gain entry.
    const auto withUnknownOrderEntry =
        getXmlConfiguration().replace ("attack_gain=3,", "attack_gain=3,\n      nosuchparameter,");

    struct Case
    {
        const char* what;
        juce::String document;
        const char* logStart;
    };
    const Case cases[]{
        { "42 parameters", withExtraParameter, "GUI document rejected: the document defines 42 parameters" },
        { "unknown order entry", withUnknownOrderEntry,
          "GUI document rejected: the automation order names \"nosuchparameter\"" },
        { "unreadable", "<root><parameter name=\"a\">", "GUI document rejected: the document does not parse" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Makes sure each edit actually changed the document; if replace found no anchor, the case
        // would test the shipped text.
        ASSERT_NE (c.document, getXmlConfiguration());
        const LogCapture log;
        ProcessorParameterStore store;

        EXPECT_FALSE (store.buildFromDocument (c.document));
        // containsStart matches only the start of the logged message, whose remainder is not
        // checked.
        EXPECT_TRUE (log.containsStart ("buildFromDocument", "ERROR", c.logStart));
        // A rejected build leaves no parameters and no slots, and slot 0 reads "Unknown".
        EXPECT_EQ (store.getNumParameters(), 0);
        EXPECT_EQ (store.getNumBuiltParameters(), 0);
        EXPECT_EQ (store.getParameterName (0), "Unknown");

        // A rejected store still takes states without harm, and can be built again.
        store.setStateInformationFromXml (xml ("<VELLMARK><float body_decay=\"300\"/></VELLMARK>").get(), true, false);
        EXPECT_TRUE (store.buildFromDocument (getXmlConfiguration()));
        EXPECT_EQ (store.getNumParameters(), 34);
    }
}
