#pragma once

#include "params/CompatibilityTranslator.h"
#include "presets/PresetVersionTranslator.h"

#include <functional>
#include <memory>

// Rewrites documents of older versions into the current form and carries the data of the
// compatibility modes: names, the latest mode and the parameter ranges of each mode.
class PresetTranslatorThudmor : public PresetVersionTranslator, public CompatibilityTranslator
{
public:
    // Turns an audio file into the embedded text form of preset data, or empty. Audio files
    // are read by the engine, a layer above: whoever makes a translator that imports old
    // sample entries hands it one.
    using SampleEmbedder = std::function<juce::String (const juce::File&)>;

    PresetTranslatorThudmor();
    void setSampleEmbedder (SampleEmbedder embedder) { sampleEmbedder = std::move (embedder); }

    // Translates in place and returns the same document. Translating twice changes nothing.
    virtual juce::XmlElement& translate (juce::XmlElement& document);

    // The document applied before every main preset, built anew at every call.
    [[nodiscard]] virtual std::unique_ptr<juce::XmlElement> getLegacyDefaultPreset();

    // "V1.1 Legacy", "V1.2": index 0 is mode 1.
    [[nodiscard]] virtual juce::StringArray getCompatibilityModeNames();
    [[nodiscard]] int getLatestCompatibilityMode() override;

    // Writes the ranges of `mode` into the store; any other mode than 1 or 2 changes nothing.
    void applyCompatibilityMode (int mode, ParameterRanges& store) override;

    // Embeds the audio of an old-style attack sample entry (a file path) into it.
    void importLegacyAttackFileFormat (juce::XmlElement& entry);

private:
    SampleEmbedder sampleEmbedder;
};
