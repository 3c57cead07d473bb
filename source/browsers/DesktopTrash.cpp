/*
 * Moves files and folders to the freedesktop.org trash on Linux and BSD, and hands off to
 * juce::File::moveToTrash elsewhere. The trash root is an absolute XDG_DATA_HOME plus Trash,
 * otherwise ~/.local/share/Trash. The item goes into its files folder, and a matching .trashinfo
 * record goes into its info folder. The record holds the percent-escaped original path and the
 * local deletion time. moveToTrash picks a free name, writes the record, then moves the item, and
 * deletes the record again if the move fails.
 */
#include "browsers/DesktopTrash.h"

#include <cstdlib>

namespace DesktopTrash
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
juce::File trashFolder()
{
    // A relative XDG_DATA_HOME is ignored and the home default is used.
    if (const auto* value = std::getenv ("XDG_DATA_HOME"); value != nullptr && juce::File::isAbsolutePath (value))
        return juce::File (value).getChildFile ("Trash");
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share/Trash");
}

// The record's path is a URL path: every byte outside the unreserved set is %-escaped.
juce::String escapePath (const juce::String& path)
{
    juce::String escaped;
    const auto utf8 = path.toUTF8();
    for (auto* p = utf8.getAddress(); *p != 0; ++p)
    {
        const auto byte = (unsigned char) *p;
        // The path is tested byte by byte from its UTF-8 form; "/" and the unreserved marks pass,
        // so "/My Kicks" becomes "/My%20Kicks".
        if (juce::CharacterFunctions::isLetterOrDigit ((char) byte) || juce::String ("/-_.~").containsChar (byte))
            escaped << (char) byte;
        else
            escaped << "%" << juce::String::toHexString ((int) byte).paddedLeft ('0', 2).toUpperCase();
    }
    return escaped;
}

juce::String trashInfoText (const juce::File& item)
{
    // The date is local time with no zone, in the record's key=value form.
    return "[Trash Info]\nPath=" + escapePath (item.getFullPathName())
           + "\nDeletionDate=" + juce::Time::getCurrentTime().formatted ("%Y-%m-%dT%H:%M:%S") + "\n";
}
} // namespace

juce::File getTrashedFilesFolder() { return trashFolder().getChildFile ("files"); }

bool moveToTrash (const juce::File& item, const juce::File& trashAs)
{
    // A missing item counts as already trashed, so callers can treat it as done.
    if (! item.exists())
        return true;

    const auto files = getTrashedFilesFolder();
    const auto infos = trashFolder().getChildFile ("info");
    if (files.createDirectory().failed() || infos.createDirectory().failed())
        return false;

    // The record is written first: it reserves the name in the trash.
    const auto original = trashAs == juce::File() ? item : trashAs;
    auto name = original.getFileName();
    // A clash in either folder adds a number before the extension: Kick.preset becomes
    // Kick.2.preset, then Kick.3.preset, until both names are free.
    for (int suffix = 2; files.getChildFile (name).exists() || infos.getChildFile (name + ".trashinfo").exists();
         ++suffix)
        name = original.getFileNameWithoutExtension() + "." + juce::String (suffix) + original.getFileExtension();

    const auto record = infos.getChildFile (name + ".trashinfo");
    // If the record cannot be written, the item is left untouched.
    if (! record.replaceWithText (trashInfoText (original), false, false, "\n"))
        return false;

    if (item.moveFileTo (files.getChildFile (name)))
        return true;

    record.deleteFile(); // only the record just written: nothing was trashed
    return false;
}
#else
// Off Linux and BSD there is no trashed-files folder to report: an empty File.
juce::File getTrashedFilesFolder() { return {}; }

bool moveToTrash (const juce::File& item, const juce::File&) { return item.moveToTrash(); }
#endif
} // namespace DesktopTrash
