/*
 * Tests the additional-content feature from end to end. A content.xml in the factory's
 * "additional" folder lists archives and where each one goes. ContentPane shows the description
 * and an install button, and AdditionalContentInstaller unpacks the items in order.
 * TemporaryFactory points the factory folder at a scratch folder for one test, and writeZip builds
 * the archives. ScriptedQuestions answers and records every dialogue the installer opens, so a
 * whole run can be compared as one list of notices, while RecordedDesktop records which folders
 * are revealed when installing ends.
 */
#include "content/AdditionalContent.h"
#include "common/GuiTestSupport.h"
#include "common/RecordedDesktop.h"
#include "common/TestEnvironment.h"
#include "content/ContentPane.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "params/ProcessorParameterStore.h"
#include "presets/PresetStore.h"
#include "support/Folders.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

namespace
{
using Entries = std::vector<std::pair<juce::String, juce::String>>;

// Builds an archive with every entry at compression level 0. Each MemoryInputStream is told to
// keep its own copy of the text, and the builder takes ownership of the streams.
void writeZip (const juce::File& target, const Entries& entries)
{
    juce::ZipFile::Builder zip;
    for (const auto& [path, text] : entries)
        zip.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), 0, path,
                      juce::Time::getCurrentTime());
    // FileOutputStream appends to an existing file, so an archive left by an earlier case must be
    // deleted first; otherwise the new archive would follow its bytes.
    target.deleteFile();
    juce::FileOutputStream out (target);
    // A failed ASSERT here returns only from this helper, not from the calling test.
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (zip.writeToStream (out, nullptr));
}

// A factory folder of its own, with an "additional" folder to fill, for one test.
struct TemporaryFactory
{
    // The member folder is constructed before this body runs, so its path already exists when the
    // override is set.
    TemporaryFactory() { setFactoryFolderOverride (folder.get()); }
    // Restores the build's factory folder. Members are destroyed after this body, so the override
    // already points away from the scratch folder when that folder is removed.
    ~TemporaryFactory() { setFactoryFolderOverride (juce::File (THUDMOR_FACTORY_DIR)); }

    juce::File additional() const { return folder.get().getChildFile ("additional"); }

    // Rewrites content.xml on each call, so one test can try several configurations in turn.
    void configure (const juce::String& xml) const
    {
        (void) additional().createDirectory();
        ASSERT_TRUE (additional().getChildFile ("content.xml").replaceWithText (xml));
    }

    ScopedTestFolder folder{ "factory" };
};

// Flattens the recorded dialogue: a message box gives its message, and a folder question gives
// "[choose <title>]".
juce::StringArray noticesOf (const ScriptedQuestions& questions)
{
    juce::StringArray notices;
    for (const auto& question : questions.questions)
    {
        // Every plain message box must carry the installer's notice title.
        EXPECT_TRUE (question.kind != "ask" || question.title == AdditionalContentInstaller::noticeTitle);
        notices.add (question.kind == "chooseFile" ? "[choose " + question.title + "]" : question.message);
    }
    return notices;
}

// Clicks the real button, so the install starts through the pane's own click handling.
void pressInstall (ContentPane& pane)
{
    SyntheticMouse mouse;
    mouse.click (pane.getInstallButton(), SyntheticMouse::centreOf (pane.getInstallButton()));
}
} // namespace

TEST (AdditionalContent, ThePaneShowsTheDescriptionWithAllItsNestedTextOrNothingWithoutAConfiguration)
{
    const TemporaryFactory factory;
    // The nested <b> and <i> elements must give their text, not vanish.
    factory.configure ("<extras><description>Banks of <b>glass</b> and <i>wood</i>.</description></extras>");
    ContentPane pane;
    pane.setBounds (0, 0, 194, 90);
    ASSERT_TRUE (pane.hasContent());
    // The heading, a blank line, then the description's text with its markup dropped.
    EXPECT_EQ (pane.getText().getText(), "Additional Content\n\nBanks of glass and wood.");
    EXPECT_TRUE (pane.getInstallButton().isVisible());
    EXPECT_EQ (pane.getInstallButton().getButtonText(), "Install Additional Content");
    // The button takes the bottom 20 pixels of the 90-pixel pane at full width: y = 90 - 20 = 70.
    EXPECT_EQ (pane.getInstallButton().getBounds(), juce::Rectangle<int> (0, 70, 194, 20));

    // An empty file and XML that does not parse both count as no configuration: no text and no
    // child components.
    for (const auto* configuration : { "", "<not closed>" })
    {
        factory.configure (configuration);
        ContentPane empty;
        empty.setBounds (0, 0, 194, 90);
        EXPECT_FALSE (empty.hasContent());
        EXPECT_TRUE (empty.getText().getText().isEmpty());
        EXPECT_EQ (empty.getNumChildComponents(), 0);
    }
}

// The two destinations: the user data folder, then a folder the user picks; an item whose
// archive cannot be unpacked is reported and the rest still install.
TEST (AdditionalContent, InstallsIntoTheUserFolderAndIntoAChosenFolderAndGoesOnAfterAFailure)
{
    const TemporaryFactory factory;
    // Upper-case tags and spaces around a source name are tolerated. The expected sequence is as
    // follows. Banks.zip goes to the user folder without a question. Loose.zip asks and gets the
    // chosen folder. Broken.zip fails. The unknown destination "somewhere" gives the
    // corrupt-configuration notice. Late.zip asks, but the second answer is no folder, so it
    // installs nothing.
    factory.configure (R"(<content>
        <description>Two archives</description>
        <item><src> Banks.zip </src><dst type="usersettings"/></item>
        <ITEM><SRC>Loose.zip</SRC><DST type="prompt"/></ITEM>
        <item><src>Broken.zip</src><dst type="usersettings"/></item>
        <item><src>Banks.zip</src><dst type="somewhere"/></item>
        <item><src>Late.zip</src><dst type="prompt"/></item>
      </content>)");
    writeZip (factory.additional().getChildFile ("Banks.zip"),
              { { "Presets/attack/Extra.preset/One.preset", "<VELLMARK/>" }, { "Sounds/Extra/one.wav", "RIFF" } });
    writeZip (factory.additional().getChildFile ("Loose.zip"), { { "Loose/readme.txt", "loose samples" } });
    // Plain text under a .zip name, so unpacking this item fails.
    ASSERT_TRUE (factory.additional().getChildFile ("Broken.zip").replaceWithText ("this is no zip"));
    writeZip (factory.additional().getChildFile ("Late.zip"), { { "late.txt", "late" } });

    const ScopedTestFolder chosen ("chosen");
    const auto user = getUserDataFolder();
    // What the user had there already is replaced by the archive's copy.
    ASSERT_TRUE (user.getChildFile ("Sounds/Extra/one.wav").create());

    ScriptedQuestions questions;
    // Answers to the two folder questions, in order: the chosen folder for Loose.zip, then a
    // cancel for Late.zip.
    questions.files = { chosen.get(), std::nullopt };
    const RecordedDesktop desktop;
    ContentPane pane;
    pressInstall (pane);

    EXPECT_EQ (user.getChildFile ("Presets/attack/Extra.preset/One.preset").loadFileAsString(), "<VELLMARK/>");
    EXPECT_EQ (user.getChildFile ("Sounds/Extra/one.wav").loadFileAsString(), "RIFF");
    EXPECT_EQ (chosen.get().getChildFile ("Loose/readme.txt").loadFileAsString(), "loose samples");
    // Late.zip's cancelled question leaves its file out of the user folder.
    EXPECT_FALSE (user.getChildFile ("late.txt").exists());

    EXPECT_EQ (
        noticesOf (questions),
        juce::StringArray ({ "Please select a folder to install Loose.zip", "[choose Installation Folder]",
                             "An error occurred installing Broken.zip: the file is not a zip archive",
                             "An error occurred. Corrupt Configuration", "Please select a folder to install Late.zip",
                             "[choose Installation Folder]", "Install complete." }));
    // Both folder questions choose folders.
    for (const auto& question : questions.questions)
        if (question.kind == "chooseFile")
        {
            EXPECT_TRUE (question.directories);
        }
    // Only folders that received content are revealed, the user folder first.
    EXPECT_EQ (desktop.revealed, juce::Array<juce::File> ({ user, chosen.get() }));
}

// A damaged or hostile archive never writes outside the destination, nor more than the limits;
// each refusal says why.
TEST (AdditionalContent, RefusesHostileArchivesWithAClearMessage)
{
    const TemporaryFactory factory;
    const ScopedTestFolder outside ("outside");
    // An entry path that climbs out of the destination into the sibling folder "outside".
    const auto escape = "../" + outside.get().getFileName() + "/escaped.txt";

    struct Case
    {
        const char* name;
        Entries entries;
        PackArchiveLimits limits;
        const char* expected;
    };
    PackArchiveLimits fewEntries;
    fewEntries.maximumEntries = 2;
    PackArchiveLimits fewBytes;
    fewBytes.maximumUnpackedBytes = 1000;
    // Each case trips one check: a climbing path, an absolute path, 3 entries against a limit of
    // 2, and 5000 bytes against a limit of 1000 (which the message states as 4 KB).
    const std::vector<Case> cases{
        { "Escape.zip", { { "fine.txt", "fine" }, { escape, "out" } }, {}, "is outside the target directory" },
        { "Absolute.zip",
          { { outside.get().getChildFile ("abs.txt").getFullPathName(), "out" } },
          {},
          "is outside the target directory" },
        { "Many.zip", { { "a", "1" }, { "b", "2" }, { "c", "3" } }, fewEntries, "holds 3 files, more than the 2" },
        { "Big.zip", { { "big.txt", juce::String::repeatedString ("x", 5000) } }, fewBytes, "would unpack to 4 KB" },
    };

    const ScopedTestFolder destination ("destination");
    for (const auto& item : cases)
    {
        SCOPED_TRACE (item.name);
        factory.configure (juce::String ("<c><item><src>") + item.name + "</src><dst type=\"prompt\"/></item></c>");
        writeZip (factory.additional().getChildFile (item.name), item.entries);

        ScriptedQuestions questions;
        questions.files = { destination.get() };
        // Calls the installer directly rather than through the pane, so each case can pass its own
        // limits.
        AdditionalContentInstaller::install (AdditionalContent::read (factory.additional()), {}, item.limits);

        // Four questions per case: the folder notice, the folder choice, the refusal, then the
        // closing notice.
        ASSERT_EQ (questions.questions.size(), 4u);
        EXPECT_TRUE (questions.questions[2].message.startsWith (juce::String ("An error occurred installing ")
                                                                + item.name + ": "));
        EXPECT_TRUE (questions.questions[2].message.contains (item.expected)) << questions.questions[2].message;
        EXPECT_EQ (questions.questions[3].message, "Install complete.");
        EXPECT_EQ (outside.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
        // Escape.zip also holds the harmless fine.txt, yet the destination stays empty: a refused
        // archive writes none of its entries.
        EXPECT_EQ (destination.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    }
}

// The content shipped with the factory files installs out of the box, and every bank it
// adds finds its first sample in the installed copy.
TEST (AdditionalContent, TheShippedContentInstallsBanksWhoseSamplesLoad)
{
    ScriptedQuestions questions;
    const RecordedDesktop desktop;
    ContentPane pane;
    // No TemporaryFactory here, so the pane reads the content shipped in the build's factory
    // folder.
    ASSERT_TRUE (pane.hasContent());
    pressInstall (pane);
    // A single notice means no shipped item asks for a folder or fails.
    ASSERT_EQ (noticesOf (questions).joinIntoString ("|"), "Install complete.") << "one box says it is done";
    EXPECT_EQ (desktop.revealed, juce::Array<juce::File> ({ getUserDataFolder() })) << "then the folder is shown";

    const auto banks = getUserDataFolder()
                           .getChildFile ("Presets/attack/Extra Attacks.preset")
                           .findChildFiles (juce::File::findFiles, false, "*.preset");
    ASSERT_EQ (banks.size(), 4);

    VellmarkKick7702AudioProcessor processor;
    auto& parameters = processor.getParameterStore();
    PresetStore store ("attack", false, &processor.getPresetTranslator(), nullptr);
    store.setParameterStore (&parameters);
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    for (const auto& bank : banks)
    {
        SCOPED_TRACE (bank.getFileName());
        // Banks load by their path relative to the "attack" preset folder.
        store.loadByName ("Extra Attacks.preset/" + bank.getFileNameWithoutExtension());
        ASSERT_FALSE (store.takeError().first);

        const auto entry = parameters.getNonParameterDataCopy ("attack_file");
        ASSERT_NE (entry, nullptr);
        const auto* file = entry->getChildByName ("file");
        ASSERT_NE (file, nullptr);
        // Resolves the stored name, or else the backup name, to a file. It must lie in the
        // installed copy under the user folder and decode to at least one frame.
        const auto sample =
            resolveSamplePath (file->getStringAttribute ("name"), file->getStringAttribute ("backup_name"));
        EXPECT_TRUE (sample.isAChildOf (getUserDataFolder().getChildFile ("Sounds/Extra Attacks")));
        std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (sample));
        ASSERT_NE (reader, nullptr) << sample.getFullPathName();
        EXPECT_GT (reader->lengthInSamples, 0);
    }
}
