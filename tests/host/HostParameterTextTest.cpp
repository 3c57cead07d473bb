#include "host/HostedKick.h"
#include "host/ParameterTable.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
// How each slot's value reads, written out independently of the plug-in's document.
enum class Shown
{
    number,   // a plain number
    hertz,    // number + "Hz"
    notes,    // number + "Hz", or a note name where the value is one
    millis,   // number + "ms"
    percent,  // number + "%"
    dbUnits,  // number + "db" (a level in decibels already)
    gain,     // a gain shown in decibels, "-inf" for silence
    onOff,    // "Off" and "On" at the ends
    highPass, // "OFF", "25Hz", "30Hz", "40Hz" at the options, a number between them
};

const std::map<std::string_view, Shown> shownAs{
    { "attackoverlay_enable1", Shown::onOff },
    { "attack_highpass", Shown::hertz },
    { "attack_decay", Shown::millis },
    { "attack_gain", Shown::gain },
    { "body_body", Shown::onOff },
    { "body_attack", Shown::millis },
    { "body_hold", Shown::millis },
    { "body_decay", Shown::millis },
    { "body_deep", Shown::number },
    { "body_curve", Shown::number },
    { "body_start", Shown::hertz },
    { "body_pitchdecay", Shown::millis },
    { "body_end", Shown::notes },
    { "tweaks_time", Shown::millis },
    { "tweaks_width", Shown::millis },
    { "tweaks_cut", Shown::number },
    { "waveform_drive", Shown::number },
    { "tweaks_hpf", Shown::highPass },
    { "tweaks_attackpitch", Shown::number },
    { "tweaks_velsens", Shown::percent },
    { "tweaks_bodygain", Shown::gain },
    { "master_level", Shown::gain },
    { "master_oneshot", Shown::onOff },
    { "tweaks_punch", Shown::number },
    { "tweaks_toughchirp", Shown::number },
    { "tweaks_eqgain", Shown::dbUnits },
    { "tweaks_eqfreq", Shown::hertz },
    { "tweaks_hishelf", Shown::dbUnits },
    { "waveform_phase", Shown::number },
    { "attackoverlay_enable2", Shown::onOff },
    { "attack2_highpass", Shown::hertz },
    { "attack2_decay", Shown::millis },
    { "attack2_gain", Shown::gain },
    { "tweaks_attack2pitch", Shown::number },
};

bool isNumber (const juce::String& text)
{
    return text.isNotEmpty() && text.containsOnly ("-0123456789.") && text.containsAnyOf ("0123456789");
}

bool isNumberWith (const juce::String& text, const juce::String& unit)
{
    return text.endsWith (unit) && isNumber (text.dropLastCharacters (unit.length()));
}

bool isNoteName (const juce::String& text)
{
    const auto octave = text.trimCharactersAtStart ("ABCDEFG#");
    return text.length() > octave.length() && text.length() - octave.length() <= 2 && isNumber (octave)
           && ! octave.containsChar ('.');
}

bool readsAs (Shown shown, const juce::String& text, float position)
{
    switch (shown)
    {
        case Shown::number: return isNumber (text);
        case Shown::hertz: return isNumberWith (text, "Hz");
        case Shown::notes: return isNumberWith (text, "Hz") || isNoteName (text);
        case Shown::millis: return isNumberWith (text, "ms");
        case Shown::percent: return isNumberWith (text, "%");
        case Shown::dbUnits: return isNumberWith (text, "db");
        case Shown::gain: return text == "-inf" || isNumberWith (text, "db");
        case Shown::onOff: return position == 0.0f ? text == "Off" : position == 1.0f ? text == "On" : isNumber (text);
        case Shown::highPass:
            return juce::StringArray ({ "OFF", "25Hz", "30Hz", "40Hz" }).contains (text) || isNumber (text);
    }
    return false;
}

juce::String text (std::string_view view) { return juce::String (view.data(), view.size()); }
} // namespace

// The host lists every value the way the knob shows it, and reads what a user types there
// with the knob's own rules.
TEST (HostParameterTextsVST3, EverySlotShowsItsValueWithItsUnitAndReadsItBack)
{
    juce::String error;
    const auto kick = HostedKick::load (PluginFormatKind::vst3, 48000.0, 512, error);
    ASSERT_NE (kick, nullptr) << error;

    const auto& parameters = kick->plugin().getParameters();
    ASSERT_GE (parameters.size(), (int) hostParameterTable.size());
    for (size_t slot = 0; slot < hostParameterTable.size(); ++slot)
    {
        const auto& row = hostParameterTable[slot];
        auto* parameter = parameters[(int) slot];
        const auto shown = shownAs.at (row.key);

        for (const float position : { 0.0f, 0.25f, 0.5f, 0.75f, 1.0f })
        {
            const auto value = row.denormalise (position);
            const auto shownText = parameter->getText (position, 128);
            SCOPED_TRACE (text (row.key) + " at " + juce::String (value) + ": \"" + shownText + "\"");
            EXPECT_TRUE (readsAs (shown, shownText, position));

            // Back within the display's rounding: a twentieth of a decibel, half a last decimal.
            const auto back = row.denormalise (parameter->getValueForText (shownText));
            const auto tolerance = shown == Shown::gain ? 0.006f * value : 0.0501f + 1.0e-5f * value;
            EXPECT_NEAR (back, value, tolerance);
        }

        // Text that names no value leaves the slot where it is.
        parameter->setValue (0.5f);
        (void) kick->play (1); // the host hands the value over with the next block
        const auto current = parameter->getValue();
        for (const char* nonsense : { "", "nan", "loud", "H1" })
            EXPECT_FLOAT_EQ (parameter->getValueForText (nonsense), current) << row.key << " \"" << nonsense << '"';
    }
}

TEST (HostParameterTextsVST3, TypedNotesAndDecibelsFollowTheKnobsRules)
{
    juce::String error;
    const auto kick = HostedKick::load (PluginFormatKind::vst3, 48000.0, 512, error);
    ASSERT_NE (kick, nullptr) << error;
    const auto& parameters = kick->plugin().getParameters();

    const auto slotOf = [] (std::string_view key)
    {
        for (size_t slot = 0; slot < hostParameterTable.size(); ++slot)
            if (hostParameterTable[slot].key == key)
                return slot;
        return hostParameterTable.size();
    };

    const auto end = slotOf ("body_end");
    const auto& endRow = hostParameterTable[end];
    EXPECT_EQ (parameters[(int) end]->getText (endRow.normalise (41.2034f), 128), "E1");
    EXPECT_NEAR (endRow.denormalise (parameters[(int) end]->getValueForText ("Bb1")), 58.27f, 0.01f);
    EXPECT_EQ (parameters[(int) end]->getValueForText ("C#1"), 0.0f); // 34.6 Hz, below the range: its lowest value

    const auto gain = slotOf ("attack_gain");
    const auto& gainRow = hostParameterTable[gain];
    EXPECT_EQ (parameters[(int) gain]->getText (0.0f, 128), "-inf");
    EXPECT_NEAR (gainRow.denormalise (parameters[(int) gain]->getValueForText ("-6")), 0.501f, 0.001f);
    EXPECT_EQ (parameters[(int) gain]->getValueForText ("-inf"), 0.0f);

    const auto hpf = slotOf ("tweaks_hpf");
    EXPECT_EQ (parameters[(int) hpf]->getText (0.0f, 128), "OFF");
    EXPECT_NEAR (hostParameterTable[hpf].denormalise (parameters[(int) hpf]->getValueForText ("25Hz")), 25.0f, 1.0e-4f);
}
