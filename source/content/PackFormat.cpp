/*
 * Reads the small text files of an unpacked pack, capping how many bytes each read takes, and
 * builds install paths below the user data folder. readIdentity and readDescription both go
 * through readStartOf, which returns an empty string for a file it cannot open.
 */
#include "content/PackFormat.h"

namespace PackFormat
{
namespace
{
// A marker holds two short lines; nothing larger is worth reading.
constexpr juce::int64 markerBytesRead = 4096;

juce::String readStartOf (const juce::File& file, juce::int64 maximumBytes)
{
    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return {};

    juce::MemoryBlock bytes;
    // Never reads more than the file holds or the cap allows; createStringFromData then decides
    // the text encoding from the bytes.
    stream.readIntoMemoryBlock (bytes, (ssize_t) std::min (maximumBytes, stream.getTotalLength()));
    return juce::String::createStringFromData (bytes.getData(), (int) bytes.getSize());
}
} // namespace

Identity parseMarker (const juce::String& text)
{
    const auto lines = juce::StringArray::fromLines (text);
    // Out-of-range lines come back empty, so a one-line marker gives an empty author.
    return { lines[0].retainCharacters (nameCharacters).trim(), lines[1] };
}

Identity readIdentity (const juce::File& marker)
{
    if (! marker.existsAsFile())
        return {};
    return parseMarker (readStartOf (marker, markerBytesRead));
}

juce::String readDescription (const juce::File& readme, int maximumCharacters)
{
    // Four bytes per character is the most UTF-8 needs.
    return readStartOf (readme, (juce::int64) maximumCharacters * 4).substring (0, maximumCharacters);
}

// Case-insensitive, so "Kicks.THD" is accepted too.
bool isPackFileName (const juce::String& fileName) { return fileName.endsWithIgnoreCase (extension); }

juce::File installedSamplesFolder (const juce::File& userData, const juce::String& name)
{
    return userData.getChildFile (soundsFolder).getChildFile (name);
}

juce::File installedPresetsFolder (const juce::File& userData, const juce::String& kind, const juce::String& name)
{
    // For example kind "Main" and name "Kicks" give Presets/Main/Add-On Packs.preset/Kicks.preset.
    return userData.getChildFile ("Presets")
        .getChildFile (kind)
        .getChildFile (addOnPacksFolder)
        .getChildFile (name + ".preset");
}
} // namespace PackFormat
