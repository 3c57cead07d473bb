#pragma once

#include <juce_graphics/juce_graphics.h>

// Turns a folder of main presets into an add-on pack: the pack's folder layout in the
// destination folder (presets, the WAV files of every attack sample they use, a generated
// attack bank, the texts and the picture) and the archive "<name>.thd" beside them.
struct PackBuildRequest
{
    juce::File source;      // the folder of main presets (its sub-folders are not included)
    juce::File destination; // the folder the layout and the archive are written into
    juce::String name;
    juce::String artist;
    juce::String information;
    juce::Image picture; // may be null
};

// The build goes on after what it reports (a preset that cannot be read, a sample that cannot
// be found); titles are those of the message boxes the editor shows.
class PackBuildReporter
{
public:
    virtual ~PackBuildReporter() = default;
    virtual void report (const juce::String& title, const juce::String& text) = 0;
};

struct PackBuildResult
{
    enum class Status
    {
        built,
        refused, // the request failed its checks; nothing was written
        failed   // something could not be written; what was written before stays
    };

    Status status = Status::failed;
    juce::String error;
    juce::File archive;
    int presetsIncluded = 0;
    int samplesWritten = 0;
    int samplesMissing = 0;
    bool bankMade = false;
};

namespace PackBuilder
{
inline constexpr const char* errorTitle = "Error";
inline constexpr const char* presetErrorTitle = "Error in loading preset - ignoring - ";

// The request's problems, one per line (each followed by a line break), or empty.
[[nodiscard]] juce::String checkRequest (const PackBuildRequest& request);

// Whether a folder may be written: an existing writable folder, or a missing one whose parent
// is a writable folder.
[[nodiscard]] bool canWriteFolder (const juce::File& folder);

// Checks the request (reporting the problems under "Error"), then builds.
[[nodiscard]] PackBuildResult build (const PackBuildRequest& request, PackBuildReporter& reporter);
} // namespace PackBuilder
