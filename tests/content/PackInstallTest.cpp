/*
 * Drives whole pack installations in a sandbox with a scripted dialogue and checks what lands in
 * the user data folder. It looks at the copied samples, the write-protected presets whose sample
 * paths point at those copies, the questions and notices shown, and whether anything else changed.
 * Each test builds its pack in memory with makeZip, writes it with writePack, installs it through
 * the sandbox, and then parses the written preset files.
 */
#include "content/PackFiles.h"
#include "content/PackTestSupport.h"
#include "presets/PresetFile.h"

#include <gtest/gtest.h>

using namespace packtest;

namespace
{
using Status = PresetPack::Outcome::Status;

juce::File installedPresets (const juce::String& kind, const juce::String& name)
{
    return PackFormat::installedPresetsFolder (PackSandbox::userData(), kind, name);
}

// Returns the name attribute of the file child under the data entry. When the preset cannot be
// read or has no such entry it returns a marker text, so a failing comparison shows why instead of
// dereferencing null.
juce::String storedSample (const juce::File& preset, const juce::String& key = "attack_file")
{
    PresetFile file;
    if (! file.read (preset.getFullPathName()))
        return "<unreadable>";
    const auto* entry = file.getDataEntry (key);
    const auto* child = entry != nullptr ? entry->getChildByName ("file") : nullptr;
    return child != nullptr ? child->getStringAttribute ("name") : "<none>";
}

// The sample path is a Windows path, and the decay value shows which version of a pack a written
// preset came from.
juce::String presetWithDecay (int decay)
{
    return "<VELLMARK><float body_decay=\"" + juce::String (decay)
           + "\"/><data><attack_file><file name=\"C:\\Packs\\Kick.wav\"/></attack_file></data></VELLMARK>";
}

float storedDecay (const juce::File& preset)
{
    // Returns -1 when the file does not parse or has no float element, a value no test expects.
    const auto xml = juce::XmlDocument::parse (preset);
    const auto* values = xml != nullptr ? xml->getChildByName ("float") : nullptr;
    return values != nullptr ? (float) values->getDoubleAttribute ("body_decay") : -1.0f;
}

// A pack of two banks and two main presets whose presets all have the given decay.
juce::MemoryBlock twoOfEach (int decay)
{
    // Beta sits in a sub folder, yet the tests look for it directly in the installed main folder.
    // The sample text also carries the decay, so a test can tell which version's sample was
    // copied.
    return makeZip ({
        { "readme.txt", textBlock ("Two of each") },
        { "thudmor1.txt", textBlock ("Pairs\r\nTester") },
        { "attack_presets/One.preset", textBlock (presetWithDecay (decay)) },
        { "attack_presets/Two.preset", textBlock (presetWithDecay (decay)) },
        { "presets/Alpha.preset", textBlock (presetWithDecay (decay)) },
        { "presets/deeper/Beta.preset", textBlock (presetWithDecay (decay)) },
        { "attack_samples/Kick.wav", textBlock ("sample " + juce::String (decay)) },
    });
}
} // namespace

TEST (PackInstall, CopiesTheSamplesAndWritesEveryPresetReadOnlyPointingAtTheCopies)
{
    const PackSandbox sandbox;
    const auto pack = sandbox.writePack ("Minimal.thd", makeZip (minimalPackEntries()));
    // Taken after the pack file is written, so the pack file itself does not count as a change.
    const auto before = sandbox.state();
    const auto dialogue = std::make_shared<ScriptedPackDialogue>();

    const auto outcome = sandbox.install (pack, dialogue);

    ASSERT_EQ (outcome.status, Status::installed) << outcome.message;
    EXPECT_EQ (dialogue->notices, juce::StringArray ("Installation successful."));
    ASSERT_EQ (dialogue->offers.size(), 1u);
    EXPECT_EQ (dialogue->offers[0].question, "Do you want to install Minimal Pack (by Tester)\n\n");
    EXPECT_EQ (dialogue->offers[0].description, "A minimal pack.\r\nFree to use.");
    // The minimal pack has no picture entry, so the offer carries an invalid image.
    EXPECT_FALSE (dialogue->offers[0].picture.isValid());

    const auto sounds = PackSandbox::userData().getChildFile ("Sounds/Minimal Pack");
    // The sample comes from attack_samples and is copied into a Sounds folder named after the
    // pack.
    EXPECT_EQ (sounds.getChildFile ("Kick.wav").loadFileAsString(), "RIFF not really a wave");

    const auto main = installedPresets ("main", "Minimal Pack").getChildFile ("Thump.preset");
    const auto bank = installedPresets ("attack", "Minimal Pack").getChildFile ("Minimal.preset");
    for (const auto& preset : { main, bank })
    {
        SCOPED_TRACE (preset.getFullPathName());
        ASSERT_TRUE (preset.existsAsFile());
        EXPECT_TRUE (PackFiles::isWriteProtected (preset));
        // The pack's presets pointed at /somewhere/else/Kick.wav, and installation must rewrite
        // that to the full path of the copy.
        EXPECT_EQ (storedSample (preset), sounds.getChildFile ("Kick.wav").getFullPathName());
    }
    // The pack's folder sits inside Add-On Packs.preset, which in turn sits in the kind's preset
    // folder.
    EXPECT_TRUE (main.getParentDirectory().getParentDirectory().getFileName() == "Add-On Packs.preset");
    EXPECT_EQ (storedDecay (main), 300.0f);

    // The unpacked copy is gone, and nothing else changed but the installed folders.
    EXPECT_FALSE (outcome.unpackFolder.exists());
    EXPECT_TRUE (outcome.unpackFolder.isAChildOf (sandbox.tmp()));
    // This is non-recursive: it only checks that no direct child is left in the temporary folder.
    EXPECT_TRUE (sandbox.tmp().findChildFiles (juce::File::findFilesAndDirectories, false).isEmpty());
    auto after = sandbox.state();
    std::erase_if (after,
                   [] (const auto& item)
                   {
                       // Drops every entry of the install folders, including the attack preset
                       // folder the sandbox never creates, so everything left must match the
                       // earlier state.
                       return item.first.contains ("Minimal Pack") || item.first.contains ("Add-On Packs")
                              || item.first == "user/Presets/attack";
                   });
    EXPECT_EQ (after, before);
}

TEST (PackInstall, InstallingAgainAsksOnceAndThenReplacesEveryPreset)
{
    const PackSandbox sandbox;
    const auto first = std::make_shared<ScriptedPackDialogue>();
    ASSERT_EQ (sandbox.install (sandbox.writePack ("v1.thd", twoOfEach (100)), first).status, Status::installed);
    // A first install has nothing to overwrite.
    EXPECT_TRUE (first->overwriteQuestions.isEmpty());

    const auto second = std::make_shared<ScriptedPackDialogue>();
    const auto outcome = sandbox.install (sandbox.writePack ("v2.thd", twoOfEach (200)), second);

    ASSERT_EQ (outcome.status, Status::installed) << outcome.message;
    // One question covers the whole pack rather than one per existing preset. presetsWritten
    // counts banks and main presets together: 2 + 2 = 4.
    EXPECT_EQ (second->overwriteQuestions, juce::StringArray ("Pack already installed. Overwrite existing pack?"));
    EXPECT_EQ (outcome.presetsWritten, 4);
    for (const auto& preset : { installedPresets ("attack", "Pairs").getChildFile ("One.preset"),
                                installedPresets ("attack", "Pairs").getChildFile ("Two.preset"),
                                installedPresets ("main", "Pairs").getChildFile ("Alpha.preset"),
                                installedPresets ("main", "Pairs").getChildFile ("Beta.preset") })
    {
        SCOPED_TRACE (preset.getFileName());
        EXPECT_EQ (storedDecay (preset), 200.0f);
        EXPECT_TRUE (PackFiles::isWriteProtected (preset));
    }
    EXPECT_EQ (PackSandbox::userData().getChildFile ("Sounds/Pairs/Kick.wav").loadFileAsString(), "sample 200");
}

TEST (PackInstall, SayingNoToOverwritingKeepsTheInstalledPresetsButNotTheOldSamples)
{
    const PackSandbox sandbox;
    ASSERT_EQ (sandbox.install (sandbox.writePack ("v1.thd", twoOfEach (100)), std::make_shared<ScriptedPackDialogue>())
                   .status,
               Status::installed);

    const auto dialogue = std::make_shared<ScriptedPackDialogue>();
    // Only the first overwrite question is answered no; any later one would default to yes.
    dialogue->overwriteAnswers = { false };
    const auto outcome = sandbox.install (sandbox.writePack ("v2.thd", twoOfEach (200)), dialogue);

    EXPECT_EQ (outcome.status, Status::declined);
    // Declining is not a failure, so no notice is shown.
    EXPECT_TRUE (dialogue->notices.isEmpty());
    EXPECT_EQ (dialogue->overwriteQuestions.size(), 1);
    EXPECT_EQ (storedDecay (installedPresets ("attack", "Pairs").getChildFile ("One.preset")), 100.0f);
    EXPECT_EQ (storedDecay (installedPresets ("main", "Pairs").getChildFile ("Alpha.preset")), 100.0f);
    // The samples are copied before the first preset is written.
    EXPECT_EQ (PackSandbox::userData().getChildFile ("Sounds/Pairs/Kick.wav").loadFileAsString(), "sample 200");
    EXPECT_FALSE (outcome.unpackFolder.exists());
}

TEST (PackInstall, TwoPresetsOfOneNameInDifferentSubFoldersMeetEachOther)
{
    const PackSandbox sandbox;
    // The bank and sample folders are bare directory entries, so the pack has them with nothing
    // inside.
    const auto pack = sandbox.writePack ("Twins.thd", makeZip ({
                                                          { "readme.txt", textBlock ("Twins") },
                                                          { "thudmor1.txt", textBlock ("Twins") },
                                                          { "attack_presets/", {} },
                                                          { "attack_samples/", {} },
                                                          { "presets/a/Same.preset", textBlock (presetWithDecay (1)) },
                                                          { "presets/b/Same.preset", textBlock (presetWithDecay (2)) },
                                                      }));
    const auto dialogue = std::make_shared<ScriptedPackDialogue>();

    const auto outcome = sandbox.install (pack, dialogue);

    EXPECT_EQ (outcome.status, Status::installed) << outcome.message;
    // Both presets flatten to the same file name, so writing the second meets the first and asks
    // once. A decay of 2 shows the copy from b, which comes later in the zip, is the one kept.
    EXPECT_EQ (dialogue->overwriteQuestions.size(), 1);
    EXPECT_EQ (storedDecay (installedPresets ("main", "Twins").getChildFile ("Same.preset")), 2.0f);
}

TEST (PackInstall, TheMarkerGivesTheNameAndAuthor)
{
    struct Case
    {
        const char* marker;
        const char* name;
        const char* author;
    };
    // Line ends of every kind; the name keeps only letters, digits, spaces and hyphens and is
    // trimmed; the author stays as written.
    const Case cases[] = {
        { "Deep  House!\xc3\xa9\r\nDJ \xc3\x89mile", "Deep  House", "DJ \xc3\x89mile" },
        { "  Padded - Name 2  \nMe", "Padded - Name 2", "Me" },
        { "Dots.and_underscores\rAuthor", "Dotsandunderscores", "Author" },
        { "Name only", "Name only", "" },
        { "", "", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.marker);
        // The first case works like this: '!' and the accented letter are dropped and the double
        // space stays, giving 'Deep  House'. The author keeps its accent.
        const auto identity = PackFormat::parseMarker (juce::String::fromUTF8 (c.marker));
        EXPECT_EQ (identity.name, juce::String::fromUTF8 (c.name));
        EXPECT_EQ (identity.author, juce::String::fromUTF8 (c.author));
    }

    // And the installation uses the reduced name for its folders.
    const PackSandbox sandbox;
    const auto dialogue = std::make_shared<ScriptedPackDialogue>();
    // Reuses the first case's marker, so the folders must use the reduced name with its double
    // space.
    const auto outcome = sandbox.install (
        sandbox.writePack ("Accents.thd", makeZip (minimalPackEntries (juce::String::fromUTF8 (cases[0].marker)))),
        dialogue);
    ASSERT_EQ (outcome.status, Status::installed);
    EXPECT_EQ (dialogue->offers[0].question, juce::String::fromUTF8 ("Do you want to install Deep  House (by DJ "
                                                                     "\xc3\x89mile)\n\n"));
    EXPECT_TRUE (installedPresets ("main", "Deep  House").getChildFile ("Thump.preset").existsAsFile());
    EXPECT_TRUE (PackSandbox::userData().getChildFile ("Sounds/Deep  House/Kick.wav").existsAsFile());
}

TEST (PackInstall, APackWithoutMarkerInstallsUnderAnEmptyName)
{
    const PackSandbox sandbox;
    auto entries = minimalPackEntries();
    // Removing the marker entry leaves both the name and the author empty.
    std::erase_if (entries, [] (const ZipEntry& e) { return e.name == "thudmor1.txt"; });
    const auto dialogue = std::make_shared<ScriptedPackDialogue>();

    const auto outcome = sandbox.install (sandbox.writePack ("Anonymous.thd", makeZip (entries)), dialogue);

    ASSERT_EQ (outcome.status, Status::installed) << outcome.message;
    EXPECT_EQ (dialogue->offers[0].question, "Do you want to install  (by )\n\n");
    const auto userData = PackSandbox::userData();
    EXPECT_TRUE (userData.getChildFile ("Sounds/Kick.wav").existsAsFile());
    // The pack's preset folder is its name followed by .preset, so an empty name leaves just
    // .preset. The samples go straight into Sounds.
    const auto main = userData.getChildFile ("Presets/main/Add-On Packs.preset/.preset/Thump.preset");
    EXPECT_TRUE (main.existsAsFile());
    EXPECT_EQ (storedSample (main), userData.getChildFile ("Sounds/Kick.wav").getFullPathName());
    EXPECT_TRUE (userData.getChildFile ("Presets/attack/Add-On Packs.preset/.preset/Minimal.preset").existsAsFile());
}

TEST (PackInstall, SayingNoToThePackWritesNothing)
{
    const PackSandbox sandbox;
    const auto pack = sandbox.writePack ("Minimal.thd", makeZip (minimalPackEntries()));
    const auto before = sandbox.state();
    const auto dialogue = std::make_shared<ScriptedPackDialogue>();
    // The only install question is answered no.
    dialogue->installAnswers = { false };

    const auto outcome = sandbox.install (pack, dialogue);

    EXPECT_EQ (outcome.status, Status::declined);
    EXPECT_TRUE (dialogue->notices.isEmpty());
    // Nothing changed, not even an empty folder, and the temporary folder is left empty too.
    EXPECT_EQ (sandbox.state(), before);
    EXPECT_TRUE (sandbox.tmp().findChildFiles (juce::File::findFilesAndDirectories, false).isEmpty());
}

// Each target the installation must write being in the way, and what the user is told.
TEST (PackInstall, TargetsInTheWayStopTheInstallationWithTheirNotice)
{
    // These paths exist before any sandbox does; the lambdas below capture them by reference.
    const auto userData = PackSandbox::userData();
    const auto sounds = userData.getChildFile ("Sounds/Minimal Pack");
    const auto banks = installedPresets ("attack", "Minimal Pack");
    const auto mains = installedPresets ("main", "Minimal Pack");
    const auto thump = mains.getChildFile ("Thump.preset");

    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        std::function<juce::String()> notice;
    };
    // Each case places one obstacle and gives the notice the user must see, including the double
    // spaces of the installer's texts.
    const Case cases[] = {
        { "a file where the samples go", [&] { (void) sounds.create(); },
          [&] { return "Copy to " + sounds.getFullPathName() + " failed."; } },
        { "a file where the banks go",
          [&]
          {
              (void) banks.getParentDirectory().createDirectory();
              (void) banks.create();
          },
          [&]
          {
              return "The folder " + banks.getFullPathName()
                     + "  cannot be created because a file with this name already exists";
          } },
        { "a write-protected folder for the banks",
          [&]
          {
              (void) banks.createDirectory();
              // With write permission gone, writing into the banks folder fails.
              PackFiles::clearWritePermissions (banks);
          },
          [&]
          {
              return "The folder " + banks.getFullPathName()
                     + "  is read-only and we need to write to it.  Perhaps you have already installed this pack?  If "
                       "you need to re-install please delete the original pack first in Explorer/Finder";
          } },
        { "a file where the add-on folder goes",
          [&]
          {
              (void) mains.getParentDirectory().getParentDirectory().createDirectory();
              (void) mains.getParentDirectory().create();
          },
          [&] { return "The folder " + mains.getFullPathName() + "  could not be created:"; } },
        { "a folder where a preset goes", [&] { (void) thump.createDirectory(); },
          [&]
          {
              // A directory with the preset's name keeps the preset file from being written, and
              // the notice names that path.
              return "Still failed. Sorry. Check that the target location is writable, has disk space and so on: "
                     + thump.getFullPathName();
          } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A fresh sandbox is made for each case. Its constructor deletes Sounds and Presets, so it
        // must run before arrange, or the obstacle would be wiped.
        const PackSandbox sandbox;
        c.arrange();
        const auto dialogue = std::make_shared<ScriptedPackDialogue>();

        const auto outcome =
            sandbox.install (sandbox.writePack ("Minimal.thd", makeZip (minimalPackEntries())), dialogue);

        EXPECT_EQ (outcome.status, Status::failed);
        ASSERT_EQ (dialogue->notices.size(), 1);
        // Uses startsWith because some notices continue with a reason after the shown text, as
        // after "could not be created:".
        EXPECT_TRUE (dialogue->notices[0].startsWith (c.notice())) << dialogue->notices[0];
        EXPECT_FALSE (outcome.unpackFolder.exists());
        // Even a failed install must leave the user's preset exactly as the sandbox wrote it.
        EXPECT_EQ (PackSandbox::userPreset().loadFileAsString(), "<VELLMARK><float body_decay=\"123\"/></VELLMARK>");
        // Gives the banks folder its write permission back, so no read-only folder is left when
        // this iteration's sandbox is destroyed.
        PackFiles::restoreOwnerWritePermission (banks);
    }
}
