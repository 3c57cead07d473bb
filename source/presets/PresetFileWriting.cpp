#include "presets/PresetFileWriting.h"

bool canWritePresetFile (const juce::File& file)
{
    // The new text goes into a temporary file beside the target, so the folder must be
    // writable even when the file already exists.
    const auto folder = file.getParentDirectory();
    if (! folder.isDirectory() || ! folder.hasWriteAccess())
        return false;
    return ! file.exists() || (file.existsAsFile() && file.hasWriteAccess());
}

bool replaceFileTextSafely (const juce::File& file, const juce::String& text)
{
    juce::MemoryOutputStream content;
    content.writeText (text, false, false, "\r\n");

    const juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream stream (temporary.getFile());
        if (! stream.openedOk())
            return false;
        if (! stream.write (content.getData(), content.getDataSize()))
            return false;
        stream.flush();
        if (stream.getStatus().failed())
            return false;
    }

    // A full disk can cut a buffered write short without the stream reporting it: only a
    // temporary file holding every byte may replace the target.
    if (temporary.getFile().getSize() != (juce::int64) content.getDataSize())
        return false;
    return temporary.overwriteTargetFileWithTemporary();
}

juce::String createPresetDocumentText (const juce::XmlElement& document)
{
    juce::XmlElement::TextFormat format;
    format.customEncoding = "UTF-8";
    format.newLineChars = "\r\n";
    return document.toString (format);
}
