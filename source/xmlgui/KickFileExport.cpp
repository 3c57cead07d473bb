#include "xmlgui/KickFileExport.h"

#include "core/AudioDataSource.h"
#include "core/KickEngine.h"
#include "support/PluginLogs.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <limits>
#include <memory>

namespace
{
constexpr int streamBufferBytes = 16384;

juce::File freshFileIn (const juce::File& folder)
{
    // The same naming as the framework's own temporary files, in the folder asked for.
    return folder.getChildFile ("temp_" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()))
        .withFileExtension (KickFileExport::fileNameEnding)
        .getNonexistentSibling();
}

KickFileExport::Result failure (const juce::File& folder, const juce::String& reason)
{
    logError ("mouseDrag",
              "Could not write the drag and drop output file to " + folder.getFullPathName() + ": " + reason);
    return { {},
             "The kick could not be written to " + folder.getFullPathName() + " for dragging out (" + reason + ")." };
}
} // namespace

KickFileExport::Result KickFileExport::write (AudioDataSource& source, const juce::File& folder)
{
    if (! folder.isDirectory())
        return failure (folder, "the folder does not exist");

    const auto target = freshFileIn (folder);
    logDebug ("mouseDrag", "Writing drag and drop output file to: " + target.getFullPathName());

    const auto length = std::max<juce::int64> (0, source.getKickLengthSamples()) + 2;
    if (length > std::numeric_limits<int>::max())
        return failure (folder, "the kick is too long");
    const auto numSamples = (int) length;

    const auto& audio = source.render (KickEngine::exportRender, numChannels, numSamples, sampleRate);
    if (audio.getNumChannels() < numChannels || audio.getNumSamples() < numSamples)
        return failure (folder, "the kick could not be rendered");

    // The whole file is made in memory first: the writer completes its header only as it
    // goes, and the file stream's state can then be checked after the last byte.
    juce::MemoryBlock wav;
    {
        auto memory = std::make_unique<juce::MemoryOutputStream> (wav, false);
        std::unique_ptr<juce::AudioFormatWriter> writer (juce::WavAudioFormat().createWriterFor (
            memory.get(), sampleRate, (unsigned int) numChannels, bitsPerSample, {}, 0));
        if (writer == nullptr)
            return failure (folder, "no WAV writer");
        memory.release(); // the writer owns it now
        if (! writer->writeFromAudioSampleBuffer (audio, 0, numSamples))
            return failure (folder, "the WAV data could not be made");
    }

    const juce::TemporaryFile partial (target);
    {
        juce::FileOutputStream stream (partial.getFile(), streamBufferBytes);
        if (! stream.openedOk())
            return failure (folder, stream.getStatus().getErrorMessage());
        // A short write (a full disk, a file size limit) is no error to the stream's status.
        const auto complete = stream.write (wav.getData(), wav.getSize());
        stream.flush();
        if (! complete || ! stream.getStatus().wasOk())
            return failure (folder, stream.getStatus().failed()
                                        ? stream.getStatus().getErrorMessage()
                                        : juce::String ("the file could not be written in full"));
    }

    if (! partial.overwriteTargetFileWithTemporary())
        return failure (folder, "the finished file could not be moved into place");
    return { target, {} };
}
