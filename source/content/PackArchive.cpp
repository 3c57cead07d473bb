#include "content/PackArchive.h"

#include <array>
#include <limits>
#include <memory>

namespace
{
using Status = PackUnpackResult::Status;

PackUnpackResult refuse (const juce::String& why) { return { Status::refused, why }; }

// A zip archive begins with a local file header, or, when empty, with the end record.
bool startsLikeAZip (const juce::File& archive)
{
    juce::FileInputStream stream (archive);
    if (! stream.openedOk())
        return false;
    std::array<char, 4> magic{};
    if (stream.read (magic.data(), (int) magic.size()) != (int) magic.size())
        return false;
    return magic[0] == 'P' && magic[1] == 'K' && ((magic[2] == 3 && magic[3] == 4) || (magic[2] == 5 && magic[3] == 6));
}

juce::String entryPath (const juce::ZipFile::ZipEntry& entry) { return entry.filename.replaceCharacter ('\\', '/'); }

bool isFolderEntry (const juce::String& path) { return path.endsWithChar ('/'); }

// How an entry's path is named in a message: in full when short.
juce::String shown (const juce::String& path)
{
    constexpr int longest = 80;
    return path.length() <= longest ? path : path.substring (0, longest) + "...";
}

// The same test as juce::ZipFile::uncompressEntry makes (juce::File::isAChildOf), made by
// comparing the normalised paths: isAChildOf recurses once per folder, and never ends for a
// path that does not begin at the root (a name such as "~nobody" stays as it is).
bool isInside (const juce::File& folder, const juce::File& file)
{
    return file.getFullPathName().startsWith (folder.getFullPathName() + juce::File::getSeparatorString());
}

// A name JUCE's paths can hold: valid UTF-8 (JUCE keeps the raw bytes of a broken name, and
// its path operations then disagree about where the folders end) without control characters.
bool isReadableName (const juce::String& path)
{
    if (! juce::CharPointer_UTF8::isValidString (path.toRawUTF8(), std::numeric_limits<int>::max()))
        return false;
    for (auto c = path.getCharPointer(); ! c.isEmpty(); ++c)
        if (*c < 0x20 || *c == 0x7f)
            return false;
    return true;
}

// Also true for a path that does not get shorter towards the root: it is not walked, nor unpacked.
bool hasLinkBetween (const juce::File& root, const juce::File& file)
{
    for (auto f = file; isInside (root, f);)
    {
        auto parent = f.getParentDirectory();
        if (f.isSymbolicLink() || parent == f)
            return true;
        f = std::move (parent);
    }
    return false;
}

// What the archive's directory says, checked before anything is written.
PackUnpackResult checkDirectory (const juce::ZipFile& zip, const juce::File& folder, const PackArchiveLimits& limits)
{
    if (zip.getNumEntries() > limits.maximumEntries)
        return refuse ("the pack holds " + juce::String (zip.getNumEntries()) + " files, more than the "
                       + juce::String (limits.maximumEntries) + " a pack may hold");

    juce::int64 claimed = 0;
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto& entry = *zip.getEntry (i);
        const auto path = entryPath (entry);
        if (! isReadableName (path))
            return refuse ("the pack holds an entry whose name is not readable text");
        if (path.length() > limits.maximumPathLength || path.retainCharacters ("/").length() > limits.maximumPathDepth)
            return refuse ("the pack holds a path too long or too deep to unpack (" + shown (path) + ")");
        if (path.isEmpty() || folder.getChildFile (path) == folder)
            continue;
        if (! isInside (folder, folder.getChildFile (path)))
            return refuse ("Entry " + path + " is outside the target directory");
        if (entry.isSymbolicLink)
            return refuse ("the pack holds a symbolic link (" + path + ")");
        if (! isFolderEntry (path))
            claimed += entry.uncompressedSize;
    }

    if (claimed > limits.maximumUnpackedBytes)
        return refuse ("the pack would unpack to " + describeBytes (claimed) + ", more than the "
                       + describeBytes (limits.maximumUnpackedBytes) + " a pack may hold");

    const auto free = folder.getBytesFreeOnVolume();
    if (claimed + limits.diskReserveBytes > free)
        return refuse ("the pack needs " + describeBytes (claimed) + " of disk space to unpack and only "
                       + describeBytes (free) + " is free");

    return { Status::unpacked, {} };
}

// Copies at most the entry's stated size; an entry that goes on is refused, so the checked
// total bounds what reaches the disk.
PackUnpackResult writeEntry (juce::ZipFile& zip, int index, const juce::File& target)
{
    const auto& entry = *zip.getEntry (index);
    const auto path = entryPath (entry);

    std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (index));
    if (in == nullptr)
        return refuse ("Failed to open the zip file for reading");

    if (target.isDirectory())
        return refuse ("the pack holds both a folder and a file named " + path);
    if (target.exists() && ! target.deleteFile())
        return refuse ("Failed to write to target file: " + target.getFullPathName());

    juce::FileOutputStream out (target);
    if (out.failedToOpen())
        return refuse ("Failed to write to target file: " + target.getFullPathName());

    constexpr int chunkBytes = 65536;
    juce::HeapBlock<char> chunk (chunkBytes);
    juce::int64 written = 0;
    for (;;)
    {
        const auto read = in->read (chunk.get(), chunkBytes);
        if (read <= 0)
            break;
        written += read;
        if (written > entry.uncompressedSize)
            return refuse ("the pack is damaged: " + path + " holds more than the "
                           + describeBytes (entry.uncompressedSize) + " its header states");
        if (! out.write (chunk.get(), (size_t) read))
            return refuse ("Failed to write to target file: " + target.getFullPathName());
    }

    out.flush();
    if (out.getStatus().failed())
        return refuse ("Failed to write to target file: " + target.getFullPathName() + " ("
                       + out.getStatus().getErrorMessage() + ")");
    return { Status::unpacked, {} };
}
} // namespace

juce::String describeBytes (juce::int64 bytes)
{
    constexpr juce::int64 kilo = 1024;
    if (bytes >= kilo * kilo * kilo)
        return juce::String ((double) bytes / (double) (kilo * kilo * kilo), 1) + " GB";
    if (bytes >= kilo * kilo)
        return juce::String (bytes / (kilo * kilo)) + " MB";
    if (bytes >= kilo)
        return juce::String (bytes / kilo) + " KB";
    return juce::String (bytes) + " bytes";
}

PackUnpackResult unpackPackArchive (const juce::File& archive, const juce::File& folder,
                                    const PackArchiveLimits& limits)
{
    if (! archive.existsAsFile() || ! startsLikeAZip (archive))
        return { Status::notAnArchive, {} };

    // juce::ZipFile reads everything behind the directory it looks for into memory.
    if (archive.getSize() > limits.maximumArchiveBytes)
        return refuse ("the pack file is " + describeBytes (archive.getSize()) + ", more than the "
                       + describeBytes (limits.maximumArchiveBytes) + " a pack may be");

    juce::ZipFile zip (archive);
    if (auto checked = checkDirectory (zip, folder, limits); checked.status != Status::unpacked)
        return checked;

    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto path = entryPath (*zip.getEntry (i));
        const auto target = folder.getChildFile (path);
        if (path.isEmpty() || target == folder)
            continue;

        const auto parent = isFolderEntry (path) ? target : target.getParentDirectory();
        if (hasLinkBetween (folder, parent))
            return refuse ("Parent directory leads through symlink for target file: " + target.getFullPathName());
        if (const auto made = parent.createDirectory(); made.failed())
            return refuse ("Failed to create target folder: " + parent.getFullPathName() + " (" + made.getErrorMessage()
                           + ")");
        if (isFolderEntry (path))
            continue;

        if (auto written = writeEntry (zip, i, target); written.status != Status::unpacked)
            return written;
    }
    return { Status::unpacked, {} };
}
