#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <memory>

// A 0.5 s stereo attack sample (a decaying noise burst) as a 16-bit WAV in the embedded text
// form that presets, states and the sample browser carry.
inline juce::String embeddedSampleText (juce::int64 seed, double sampleRate)
{
    const int frames = (int) (0.5 * sampleRate);
    juce::AudioBuffer<float> audio (2, frames);
    juce::Random random (seed);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < 2; ++c)
            audio.setSample (c, i, (random.nextFloat() * 2.0f - 1.0f) * std::exp (-(float) i / 4000.0f));

    juce::MemoryBlock bytes;
    {
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::MemoryOutputStream (bytes, false), sampleRate, 2, 16, {}, 0));
        writer->writeFromAudioSampleBuffer (audio, 0, frames);
    }
    return bytes.toBase64Encoding();
}

// That sample as the entry of a layer's sample.
inline juce::XmlElement embeddedSampleEntry (const juce::String& key, juce::int64 seed, double sampleRate)
{
    juce::XmlElement entry (key);
    entry.createNewChildElement ("data")->addTextElement (embeddedSampleText (seed, sampleRate));
    return entry;
}
