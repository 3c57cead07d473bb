#include "content/PackArchive.h"

#include <array>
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

bool hasLinkBetween (const juce::File& root, const juce::File& file)
{
    for (auto f = file; f != root && f.isAChildOf (root); f = f.getParentDirectory())
        if (f.isSymbolicLink())
            return true;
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
        if (path.isEmpty() || folder.getChildFile (path) == folder)
            continue;
        // The same test as juce::ZipFile::uncompressEntry, before any entry is written.
        if (! folder.getChildFile (path).isAChildOf (folder))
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
