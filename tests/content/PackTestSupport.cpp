/*
 * Holds the pieces the pack tests share: an in-memory ZIP writer that can also emit odd archives,
 * text and entry helpers, a folder snapshot for before-and-after comparison, a dialogue that
 * answers from queued replies, and a sandbox. The sandbox points TMPDIR at its own tmp folder and
 * seeds a user preset and sample. It runs an install by keeping the outcome that the completion
 * callback hands back.
 */
#include "content/PackTestSupport.h"

#include "support/Folders.h"

#include <filesystem>

namespace packtest
{
namespace
{
juce::uint32 crc32 (const juce::MemoryBlock& data)
{
    // Bitwise CRC-32 as ZIP requires. The mask 0u - (crc & 1u) is all ones when the low bit is 1
    // and zero otherwise, so the polynomial is XORed in only for odd values, without a branch.
    juce::uint32 crc = 0xffffffffu;
    for (size_t i = 0; i < data.getSize(); ++i)
    {
        crc ^= (juce::uint8) data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

juce::MemoryBlock deflated (const juce::MemoryBlock& data)
{
    juce::MemoryOutputStream out;
    {
        // Raw deflate without gzip or zlib headers, which is what ZIP method 8 holds. The inner
        // scope destroys the compressor so it flushes before the block is read.
        juce::GZIPCompressorOutputStream compressor (out, 9, juce::GZIPCompressorOutputStream::windowBitsRaw);
        compressor.write (data.getData(), data.getSize());
    }
    return out.getMemoryBlock();
}

void writeShort (juce::MemoryOutputStream& out, int value) { out.writeShort ((short) value); }
// Goes through uint32 so values at or above 2^31, such as the link attributes, keep their bits.
// JUCE writes them little-endian, as ZIP expects.
void writeInt (juce::MemoryOutputStream& out, juce::int64 value) { out.writeInt ((int) (juce::uint32) value); }
} // namespace

juce::MemoryBlock makeZip (const std::vector<ZipEntry>& entries, std::optional<int> countField)
{
    juce::MemoryOutputStream out;
    juce::MemoryOutputStream directory;

    for (const auto& entry : entries)
    {
        const auto stored = entry.deflate ? deflated (entry.data) : entry.data;
        // claimedSize lets a test declare an uncompressed size that differs from the real data.
        const auto claimed = entry.claimedSize.value_or ((juce::int64) entry.data.getSize());
        // The checksum covers the uncompressed bytes, even for deflated entries.
        const auto crc = crc32 (entry.data);
        const auto name = entry.name.toUTF8();
        // Drops the terminating null: "a.txt" has a sizeInBytes of 6 and gives a name of 5 bytes.
        const auto nameBytes = (int) name.sizeInBytes() - 1;
        // Taken before the local header is written, so the directory entry points at the header's
        // start.
        const auto offset = out.getPosition();
        const int method = entry.deflate ? 8 : 0;

        // This is the local header. The matching central directory entry is built at the same time
        // in a second stream, which is appended after all the data.
        writeInt (out, 0x04034b50);
        writeShort (out, 20);
        writeShort (out, 0);
        writeShort (out, method);
        writeShort (out, 0);
        writeShort (out, 0x5a21); // a date in 2025
        writeInt (out, crc);
        writeInt (out, (juce::int64) stored.getSize());
        writeInt (out, claimed);
        writeShort (out, nameBytes);
        writeShort (out, 0);
        out.write (name.getAddress(), (size_t) nameBytes);
        out.write (stored.getData(), stored.getSize());

        writeInt (directory, 0x02014b50);
        writeShort (directory, 0x0314); // made on Unix
        writeShort (directory, 20);
        writeShort (directory, 0);
        writeShort (directory, method);
        writeShort (directory, 0);
        writeShort (directory, 0x5a21);
        writeInt (directory, crc);
        writeInt (directory, (juce::int64) stored.getSize());
        writeInt (directory, claimed);
        writeShort (directory, nameBytes);
        writeShort (directory, 0);
        writeShort (directory, 0);
        writeShort (directory, 0);
        writeShort (directory, 0);
        // The upper half of the external attributes holds the Unix file type, which marks
        // symbolicLink entries as links and all others as regular files.
        writeInt (directory, entry.symbolicLink ? (juce::int64) 0xa1ff0000u : (juce::int64) 0x81a40000u);
        writeInt (directory, offset);
        directory.write (name.getAddress(), (size_t) nameBytes);
    }

    const auto directoryOffset = out.getPosition();
    out.write (directory.getData(), directory.getDataSize());
    // countField lets a test state a wrong entry count. It is masked to the field's 16 bits, so
    // 65537 is written as 1.
    const auto count = countField.value_or ((int) entries.size()) & 0xffff;
    // The end record gives the directory's size and offset.
    writeInt (out, 0x06054b50);
    writeShort (out, 0);
    writeShort (out, 0);
    writeShort (out, count);
    writeShort (out, count);
    writeInt (out, (juce::int64) directory.getDataSize());
    writeInt (out, (juce::int64) directoryOffset);
    writeShort (out, 0);
    return out.getMemoryBlock();
}

juce::MemoryBlock textBlock (const juce::String& text)
{
    const auto utf8 = text.toUTF8();
    // Leaves out the null terminator, so "ab" becomes a block of 2 bytes.
    return { utf8.getAddress(), utf8.sizeInBytes() - 1 };
}

std::vector<ZipEntry> minimalPackEntries (const juce::String& marker)
{
    // The preset points its sample at a path outside the pack, which installation has to redirect
    // to the installed copy.
    const juce::String preset =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<VELLMARK>\r\n  <float body_decay=\"300\"/>\r\n  <data>\r\n"
        "    <attack_file><file name=\"/somewhere/else/Kick.wav\"/></attack_file>\r\n"
        "    <preset_name_all>Thump</preset_name_all>\r\n  </data>\r\n"
        "  <info version=\"1.9.7\" compatibilitymode=\"2\" plugin=\"Thud Mor\"/>\r\n</VELLMARK>\r\n";
    const juce::String bank = "<VELLMARK><float attack_decay=\"800\"/><data><attack_file><file "
                              "name=\"/somewhere/else/Kick.wav\"/></attack_file></data></VELLMARK>";
    return {
        { "readme.txt", textBlock ("A minimal pack.\r\nFree to use.") },
        { "thudmor1.txt", textBlock (marker) },
        { "presets/Thump.preset", textBlock (preset) },
        { "attack_presets/Minimal.preset", textBlock (bank) },
        { "attack_samples/Kick.wav", textBlock ("RIFF not really a wave") },
    };
}

FolderState describeFolder (const juce::File& folder)
{
    FolderState state;
    std::error_code error;
    const std::filesystem::path base (folder.getFullPathName().toStdString());
    for (std::filesystem::recursive_directory_iterator it (base, error), end; it != end && ! error;
         it.increment (error))
    {
        // symlink_status describes a link itself rather than its target, so a link shows up with
        // its own type.
        const auto status = it->symlink_status (error);
        juce::String description;
        // Directories are described only by type and permissions, so adding files inside leaves
        // the folder's entry unchanged. Regular files also record size and write time, so a
        // rewrite that moves the time is seen.
        description << (int) status.type() << " " << (int) status.permissions();
        if (std::filesystem::is_regular_file (status))
            description << " " << (juce::int64) it->file_size (error) << " "
                        << (juce::int64) it->last_write_time (error).time_since_epoch().count();
        // Keys are paths relative to the walked folder, and an error at any step ends the walk.
        state[juce::String (std::filesystem::relative (it->path(), base, error).string())] = description;
    }
    return state;
}

void ScriptedPackDialogue::askToInstall (const Offer& offer, std::function<void (bool)> answer)
{
    offers.push_back (offer);
    // With no queued answer left the reply is yes, and the answer is given before this method
    // returns.
    bool yes = true;
    if (! installAnswers.empty())
    {
        yes = installAnswers.front();
        installAnswers.pop_front();
    }
    answer (yes);
}

void ScriptedPackDialogue::askToOverwrite (const juce::String& question, std::function<void (bool)> answer)
{
    overwriteQuestions.add (question);
    bool yes = true;
    if (! overwriteAnswers.empty())
    {
        yes = overwriteAnswers.front();
        overwriteAnswers.pop_front();
    }
    answer (yes);
}

PackSandbox::PackSandbox()
{
    clearUserData();
    tmp().createDirectory();
    // Points TMPDIR at the sandbox's tmp folder so the installer's unpack folder lands where the
    // tests can check it. The environment change is held for the sandbox's whole life.
    temporaryFolder = std::make_unique<ScopedEnvironment> ("TMPDIR", tmp().getFullPathName());

    (void) userPreset().getParentDirectory().createDirectory();
    (void) userPreset().replaceWithText ("<VELLMARK><float body_decay=\"123\"/></VELLMARK>");
    (void) userSample().getParentDirectory().createDirectory();
    (void) userSample().replaceWithText ("the user's own sample");
}

PackSandbox::~PackSandbox()
{
    // TMPDIR is restored before the user data is cleared.
    temporaryFolder.reset();
    clearUserData();
}

void PackSandbox::clearUserData()
{
    for (const auto* name : { "Sounds", "Presets" })
    {
        const auto folder = userData().getChildFile (name);
        // Installed presets are write-protected, so write permission is restored recursively
        // before deleting.
        folder.setReadOnly (false, true);
        folder.deleteRecursively();
    }
}

juce::File PackSandbox::userData() { return getUserDataFolder(); }

juce::File PackSandbox::userPreset() { return userData().getChildFile ("Presets/main/Mine.preset"); }

juce::File PackSandbox::userSample() { return userData().getChildFile ("Sounds/My Kicks/Mine.wav"); }

FolderState PackSandbox::state() const
{
    auto state = describeFolder (root());
    // Drops the temporary folder's entries, which are checked separately, and adds the user data
    // under a "user/" prefix.
    std::erase_if (state, [] (const auto& item) { return item.first.startsWith ("tmp"); });
    for (const auto& [path, description] : describeFolder (userData()))
        state["user/" + path] = description;
    return state;
}

juce::File PackSandbox::writePack (const juce::String& name, const juce::MemoryBlock& bytes) const
{
    const auto file = root().getChildFile (name);
    (void) file.replaceWithData (bytes.getData(), bytes.getSize());
    return file;
}

PresetPack::Outcome PackSandbox::install (const juce::File& pack, const std::shared_ptr<ScriptedPackDialogue>& dialogue,
                                          const PackArchiveLimits& limits) const
{
    std::optional<PresetPack::Outcome> outcome;
    PresetPack::install (
        pack, dialogue, [&outcome] (const PresetPack::Outcome& o) { outcome = o; }, limits);
    // Returns a default outcome if the callback had not run by the time install returned.
    return outcome.value_or (PresetPack::Outcome{});
}
} // namespace packtest
