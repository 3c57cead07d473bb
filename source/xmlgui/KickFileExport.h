#pragma once

#include <juce_core/juce_core.h>

class AudioDataSource;

// The kick as a WAV file for dragging out of the display: the export render of the current
// kick, its expected length plus two samples, 16-bit stereo at 44.1 kHz, under a fresh
// "temp_<hex>.Thudmor_vellmark.wav" name in the given folder.
struct KickFileExport
{
    static constexpr double sampleRate = 44100.0;
    static constexpr int bitsPerSample = 16;
    static constexpr int numChannels = 2;
    static constexpr const char* fileNameEnding = "Thudmor_vellmark.wav";

    struct Result
    {
        juce::File file;    // the written file; a default File when nothing was written
        juce::String error; // why not, for the user
    };

    // The audio goes to a temporary file beside the final name first and is moved into place
    // only when complete, so a failure leaves nothing behind in the folder.
    [[nodiscard]] static Result write (AudioDataSource& source, const juce::File& folder);
};
