/*
 * Supplies the version data for older presets: a legacy default document that fills in settings
 * old presets lack, the names of two compatibility modes, and a table of parameter ranges.
 * applyCompatibilityMode writes those ranges into a range store for mode 1 or 2.
 */
#include "presets/PresetTranslatorThudmor.h"

#include "params/ParameterNumbers.h"

namespace
{
// One range field of one parameter, with its value under mode 1 and under mode 2.
struct RangeChange
{
    Param::Number parameter;
    enum Field
    {
        minimum,
        maximum,
        skew
    } field;
    float mode1;
    float mode2;
};

// Ranges that differ between version 1.1 and 1.2; addressed by parameter number.
constexpr RangeChange compatibilityRanges[]{
    { Param::bodyHold, RangeChange::maximum, 500.0f, 1500.0f },  { Param::bodyHold, RangeChange::skew, 0.4f, 0.2f },
    { Param::bodyDecay, RangeChange::maximum, 600.0f, 3000.0f }, { Param::bodyDecay, RangeChange::skew, 0.4f, 0.35f },
    { Param::attackGain, RangeChange::maximum, 2.0f, 4.0f },     { Param::attackGain, RangeChange::skew, 1.0f, 0.5f },
    { Param::tweaksWidth, RangeChange::minimum, 10.0f, 2.5f },
};
} // namespace

PresetTranslatorThudmor::PresetTranslatorThudmor()
    : PresetVersionTranslator ("Thudmor Version 1.2 translator")
{
}

std::unique_ptr<juce::XmlElement> PresetTranslatorThudmor::getLegacyDefaultPreset()
{
    auto document = std::make_unique<juce::XmlElement> ("VELLMARK");

    auto* floats = document->createNewChildElement ("float");
    // The legacy default sets these settings to "0" and tweaks_ampshape to "1", and gives the
    // preset the name "No Name".
    for (const auto* key : { "body_mode", "waveform_phase", "attack_solo", "attack2_solo", "waveform_drivemode" })
        floats->setAttribute (key, "0");
    floats->setAttribute ("tweaks_ampshape", "1");
    for (const auto* key : { "tweaks_hishelf", "tweaks_eqgain", "tweaks_punch" })
        floats->setAttribute (key, "0");

    auto* data = document->createNewChildElement ("data");
    data->createNewChildElement ("preset_name_all")->addTextElement ("No Name");

    auto* info = document->createNewChildElement ("info");
    info->setAttribute ("version", "1.2");
    info->setAttribute ("plugin", "Thud Mor");
    return document;
}

juce::StringArray PresetTranslatorThudmor::getCompatibilityModeNames() { return { "V1.1 Legacy", "V1.2" }; }

int PresetTranslatorThudmor::getLatestCompatibilityMode() { return latestCompatibilityMode; }

void PresetTranslatorThudmor::applyCompatibilityMode (int mode, ParameterRanges& store)
{
    // Any other mode leaves every range unchanged.
    if (mode != 1 && mode != 2)
        return;

    for (const auto& change : compatibilityRanges)
    {
        // Entries for parameters the store has not built are skipped, so a store with fewer
        // parameters takes only the rest.
        if (change.parameter >= store.getNumBuiltParameters())
            continue;

        // Example: mode 2 gives bodyHold a maximum of 1500 and a skew of 0.2, while mode 1 gives
        // 500 and 0.4.
        const auto value = mode == 1 ? change.mode1 : change.mode2;
        switch (change.field)
        {
            case RangeChange::minimum: store.setMinimum (change.parameter, value); break;
            case RangeChange::maximum: store.setMaximum (change.parameter, value); break;
            case RangeChange::skew: store.setSkew (change.parameter, value); break;
        }
    }
}
