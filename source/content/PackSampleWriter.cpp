#include "content/PackSampleWriter.h"

#include "content/PackFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <memory>

PackSampleWriter::PackSampleWriter (juce::File samplesFolder)
    : folder (std::move (samplesFolder))
{
}

juce::MemoryBlock PackSampleWriter::encode (const juce::AudioBuffer<float>& audio, double sampleRate)
{
    juce::MemoryBlock bytes;
    if (audio.getNumChannels() == 0 || sampleRate <= 0.0)
        return bytes;

    // Stereo always: a mono sample plays on both sides, further channels are left out.
    const float* channels[] = { audio.getReadPointer (0),
                                audio.getReadPointer (std::min (1, audio.getNumChannels() - 1)) };

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::MemoryOutputStream (bytes, false), sampleRate, 2, 16, {}, 0));
    if (writer == nullptr || ! writer->writeFromFloatArrays (channels, 2, audio.getNumSamples()))
        return {};
    writer.reset(); // completes the header
    return bytes;
}

juce::File PackSampleWriter::fileFor (const juce::String& name) const
{
    // A stored name is text from a preset: only its legal characters, never a hidden name or
    // a way out of the folder.
    auto base = juce::File::createLegalFileName (name).trimCharactersAtStart (". ");
    if (base.isEmpty())
        base = "sample";
    return folder.getChildFile (base).withFileExtension (".wav");
}

juce::File PackSampleWriter::write (const juce::AudioBuffer<float>& audio, double sampleRate, const juce::String& name)
{
    const auto bytes = encode (audio, sampleRate);
    if (bytes.isEmpty())
        return {};

    const auto wanted = fileFor (name);
    auto target = wanted;
    for (int number = 2; written.count (target.getFullPathName()) > 0; ++number)
    {
        juce::MemoryBlock existing;
        if (target.loadFileAsData (existing) && existing == bytes)
            return target;
        target = wanted.getSiblingFile (wanted.getFileNameWithoutExtension() + " (" + juce::String (number) + ").wav");
    }

    if (! PackFiles::replaceWithData (target, bytes.getData(), bytes.getSize()))
        return {};
    written.insert (target.getFullPathName());
    return target;
}
