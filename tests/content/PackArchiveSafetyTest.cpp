/*
 * Feeds the pack installer archives it must refuse, each built in memory by makeZip. Every one
 * must fail with a single notice, ask no question and leave the sandbox exactly as it was.
 * PackSandbox supplies the user folders and the temporary unpacking folder, and snapshots them
 * through state(). ScriptedPackDialogue records the notices and offers. A second test runs the
 * climbing and absolute entries through JUCE's own unpacking.
 */
#include "content/PackTestSupport.h"

#include <gtest/gtest.h>

using namespace packtest;

namespace
{
using Status = PresetPack::Outcome::Status;

// The notice for data that is no usable archive, or that lacks a required part of a pack.
constexpr const char* corrupt = "Add-on pack is corrupt. Speak to the provider of your pack.";

// A zero-filled block of the given size.
juce::MemoryBlock zeros (size_t bytes)
{
    juce::MemoryBlock block (bytes, true);
    return block;
}

// Returns a copy of entries with more appended, so each case starts from its own minimal pack.
std::vector<ZipEntry> with (std::vector<ZipEntry> entries, const std::vector<ZipEntry>& more)
{
    entries.insert (entries.end(), more.begin(), more.end());
    return entries;
}

// A name no other test uses, for files that must never appear.
juce::String escapeName (const char* what)
{
    // A random 64-bit suffix keeps a file left by another run from being mistaken for one written
    // by this run.
    return juce::String ("thudmor-escape-") + what + "-" + juce::String (juce::Random::getSystemRandom().nextInt64());
}
} // namespace

// Archives a pack must never be: each is refused with its notice before anything is asked,
// writes nothing outside the temporary folder, leaves the user's files as they were and
// leaves no temporary folder behind.
TEST (PackArchiveSafety, HostileAndBrokenArchivesAreRefusedWithoutTouchingAnything)
{
    const PackSandbox sandbox;
    // The folder that holds the sandbox; an entry climbing out of the sandbox would land here.
    const auto outside = sandbox.root().getParentDirectory();
    const auto dotDot = escapeName ("dotdot");
    const auto deep = escapeName ("deep");
    // An absolute path inside the sandbox root, so even a breach stays within test folders.
    const auto absolute = sandbox.root().getChildFile (escapeName ("absolute"));

    std::vector<ZipEntry> manyEntries;
    for (int i = 0; i < 100000; ++i)
        manyEntries.push_back ({ "presets/" + juce::String (i) + ".preset", {} });

    struct Case
    {
        const char* what;
        juce::MemoryBlock bytes;
        juce::String notice;
        // Default limits unless a case sets its own.
        PackArchiveLimits limits = {};
    };
    std::vector<Case> cases;
    // The first cases are not a pack at all, or lack readme.txt or the samples folder; all of them
    // get the corrupt notice.
    cases.push_back ({ "a text file", textBlock ("not a zip at all"), corrupt });
    cases.push_back ({ "nothing", {}, corrupt });
    cases.push_back ({ "an empty archive", makeZip ({}), corrupt });
    cases.push_back ({ "an archive without readme.txt",
                       makeZip (
                           []
                           {
                               auto entries = minimalPackEntries();
                               std::erase_if (entries, [] (const ZipEntry& e) { return e.name == "readme.txt"; });
                               return entries;
                           }()),
                       corrupt });
    cases.push_back ({ "an archive without the samples folder",
                       makeZip (
                           []
                           {
                               auto entries = minimalPackEntries();
                               std::erase_if (entries,
                                              [] (const ZipEntry& e) { return e.name.startsWith ("attack_samples"); });
                               return entries;
                           }()),
                       corrupt });
    cases.push_back ({ "a readme that is a folder",
                       makeZip (
                           []
                           {
                               auto entries = minimalPackEntries();
                               // A trailing slash turns the first entry into a folder named
                               // readme.txt.
                               entries[0].name = "readme.txt/";
                               return entries;
                           }()),
                       corrupt });
    cases.push_back ({ "an entry climbing out with ..",
                       makeZip (with (minimalPackEntries(), { { "../" + dotDot, textBlock ("escaped") } })),
                       "Install failed: Entry ../" + dotDot + " is outside the target directory" });
    cases.push_back (
        { "an entry climbing out from inside a folder",
          makeZip (with (minimalPackEntries(), { { "presets/../../../../" + deep, textBlock ("escaped") } })),
          "Install failed: Entry presets/../../../../" + deep + " is outside the target directory" });
    cases.push_back ({ "an absolute entry",
                       makeZip (with (minimalPackEntries(), { { absolute.getFullPathName(), textBlock ("escaped") } })),
                       "Install failed: Entry " + absolute.getFullPathName() + " is outside the target directory" });
    // An entry marked as a link, whose text is the path of the user data folder.
    cases.push_back ({ "a link to the user's files",
                       makeZip (with (minimalPackEntries(),
                                      { { "attack_samples/mine", textBlock (PackSandbox::userData().getFullPathName()),
                                          std::nullopt, true } })),
                       "Install failed: the pack holds a symbolic link (attack_samples/mine)" });
    // The link stands where the presets folder would be, and the next entry would be written
    // through it. The link alone is enough to refuse the pack.
    cases.push_back (
        { "a link in place of a folder, with a file through it",
          makeZip ({ { "presets", textBlock (PackSandbox::userData().getFullPathName()), std::nullopt, true },
                     { "presets/Evil.preset", textBlock ("<VELLMARK/>") } }),
          "Install failed: the pack holds a symbolic link (presets)" });
    // The path runs to 40000 characters of "a/" before x.wav, so only the start of the notice is
    // checked.
    cases.push_back ({ "a path twenty thousand folders deep",
                       makeZip (with (minimalPackEntries(),
                                      { { juce::String::repeatedString ("a/", 20000) + "x.wav", textBlock ("x") } })),
                       "Install failed: the pack holds a path too long or too deep to unpack (a/a/a/a/" });
    // Each entry claims 0xffffffff bytes, about 4.0 GB, so the three together claim about 12.0 GB
    // against the 2.0 GB default.
    cases.push_back ({ "entries claiming 12 GB",
                       makeZip (with (minimalPackEntries(), { { "attack_samples/a.wav", zeros (16), 0xffffffffLL },
                                                              { "attack_samples/b.wav", zeros (16), 0xffffffffLL },
                                                              { "attack_samples/c.wav", zeros (16), 0xffffffffLL } })),
                       "Install failed: the pack would unpack to 12.0 GB, more than the 2.0 GB a pack may hold" });
    // 34464 is 100000 minus 65536, the value the count takes when held in 16 bits. It is still
    // over the 10000 default.
    cases.push_back ({ "100000 entries", makeZip (manyEntries),
                       "Install failed: the pack holds 34464 files, more than the 10000 a pack may hold" });
    // 16 << 20 bytes of zeros under a header that claims only 1024 bytes.
    cases.push_back (
        { "an entry that unpacks to more than it claims",
          makeZip (with (minimalPackEntries(), { { "attack_samples/bomb.wav", zeros (16 << 20), 1024, false, true } })),
          "Install failed: the pack is damaged: attack_samples/bomb.wav holds more than the 1 KB its "
          "header states" });
    // A stated size of 4 << 20 bytes against limits of 10000 entries and 1 << 20 bytes.
    cases.push_back ({ "more than the limit, honestly stated",
                       makeZip (with (minimalPackEntries(),
                                      { { "attack_samples/big.wav", zeros (4 << 20), std::nullopt, false, true } })),
                       "Install failed: the pack would unpack to 4 MB, more than the 1 MB a pack may hold",
                       { 10000, 1 << 20 } });
    PackArchiveLimits fullDisk;
    // A reserve of 2^60 bytes that no disk can leave free, so the space check fails. Only the
    // start of that notice is fixed.
    fullDisk.diskReserveBytes = juce::int64 (1) << 60;
    cases.push_back (
        { "more than the disk holds", makeZip (minimalPackEntries()), "Install failed: the pack needs ", fullDisk });

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto pack = sandbox.writePack ("hostile.thd", c.bytes);
        const auto before = sandbox.state();
        const auto dialogue = std::make_shared<ScriptedPackDialogue>();

        const auto outcome = sandbox.install (pack, dialogue, c.limits);

        EXPECT_EQ (outcome.status, Status::failed);
        // Exactly one notice and no offers: the refusal comes before anything is asked.
        ASSERT_EQ (dialogue->notices.size(), 1);
        EXPECT_TRUE (dialogue->notices[0].startsWith (c.notice)) << dialogue->notices[0];
        EXPECT_TRUE (dialogue->offers.empty());
        // The user's files are the same before and after the attempt.
        EXPECT_EQ (sandbox.state(), before);
        // The temporary unpacking folder is left empty.
        EXPECT_TRUE (sandbox.tmp().findChildFiles (juce::File::findFilesAndDirectories, true).isEmpty());
        // Neither climbing entry reached the sandbox's parent or the folder around the temporary
        // folder.
        for (const auto& name : { dotDot, deep })
            EXPECT_FALSE (outside.getChildFile (name).exists()
                          || sandbox.tmp().getParentDirectory().getChildFile (name).exists());
        EXPECT_FALSE (absolute.exists());
    }
}

// The same checks JUCE makes when it unpacks, made by the installer before the first byte:
// shown here on JUCE's own unpacking, which refuses the climbing and absolute entries too.
TEST (PackArchiveSafety, JuceRefusesTheSameEntriesWhenItUnpacks)
{
    const ScopedTestFolder folder ("juce-unpack");
    const auto target = folder.get().getChildFile ("inside");
    (void) target.createDirectory();
    const auto outsideName = escapeName ("juce");

    // A one-level climb, a climb from inside a folder, and an absolute path beside the target.
    for (const auto& name :
         { "../" + outsideName, "a/../../" + outsideName, folder.get().getChildFile (outsideName).getFullPathName() })
    {
        SCOPED_TRACE (name);
        const auto bytes = makeZip ({ { name, textBlock ("escaped") } });
        juce::MemoryInputStream stream (bytes, false);
        juce::ZipFile zip (stream);
        ASSERT_EQ (zip.getNumEntries(), 1);
        // JUCE must report failure and leave nothing outside the target.
        EXPECT_TRUE (zip.uncompressTo (target).failed());
        EXPECT_FALSE (folder.get().getChildFile (outsideName).exists());
    }
}
