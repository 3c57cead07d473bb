#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <utility>
#include <vector>

class ProcessorParameterStore;
struct PresetStoreList;

// Proposes new kicks: values drawn within ranges that sound like a kick (narrower than the
// parameters' own), and attack samples from the installed banks. The master level, SPLIT
// OUTPUT, ONE SHOT and AUTO PLAY stay as the user set them, and so do the settings that are
// about playing rather than the sound (velocity sensitivity, MIDI keys, the high-pass limit).
namespace KickRandomiser
{
enum class Kind
{
    body,
    attackLayers,
    everything
};

struct Proposal
{
    // Parameter numbers and their new values in real units.
    std::vector<std::pair<int, float>> values;
    // The new sample of each layer; none keeps the layer's sample.
    std::array<juce::File, 2> samples;
};

// "Randomise Body", "Randomise Attack Layers", "Randomise Everything".
[[nodiscard]] juce::String stepName (Kind kind);

// Draws a kick. Layers get samples only when there are sample files to choose from.
[[nodiscard]] Proposal propose (Kind kind, juce::Random& random, const juce::Array<juce::File>& sampleFiles);

// The sample files of the installed attack banks (factory and user): every sample in the
// folders that the banks' samples come from, in path order.
[[nodiscard]] juce::Array<juce::File> findBankSamples (const PresetStoreList& stores);

// Writes the values into the store and the samples into its entries, as a preset load does:
// the engine loads the new samples, the editor shows them.
void apply (const Proposal& proposal, ProcessorParameterStore& store);
} // namespace KickRandomiser
