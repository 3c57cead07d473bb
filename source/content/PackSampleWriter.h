#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_core/juce_core.h>

#include <set>

// Writes the attack samples of one pack build into its "attack_samples" folder as stereo
// 16-bit WAV files at their own sample rates. Each file is written whole (never over the tail
// of an older file). Two different samples with the same name both get in: the second is
// numbered ("Kick (2).wav"); the same sample used twice is written once.
class PackSampleWriter final
{
public:
    explicit PackSampleWriter (juce::File samplesFolder);

    // The file the sample is in, or none when it could not be written. `name` is the sample's
    // bare file name; its extension becomes ".wav".
    juce::File write (const juce::AudioBuffer<float>& audio, double sampleRate, const juce::String& name);

    [[nodiscard]] int getFilesWritten() const noexcept { return (int) written.size(); }

    // The bytes of the WAV file written for the audio.
    [[nodiscard]] static juce::MemoryBlock encode (const juce::AudioBuffer<float>& audio, double sampleRate);

private:
    [[nodiscard]] juce::File fileFor (const juce::String& name) const;

    juce::File folder;
    std::set<juce::String> written;
};
