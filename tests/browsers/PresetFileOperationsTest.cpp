/*
 * Tests the preset file operations and the desktop trash on real folders. Each test builds files
 * in a scoped test folder, runs one operation, then checks the files on disk and what reached the
 * home's trash. TrashRig empties that trash before and after each test, so any item found there by
 * name can only come from the test itself. A rename must trash nothing. A move or a copy that
 * replaces a file, or that leaves a companion ".data" behind, must send it to the trash along with
 * a record of where it was.
 */
#include "browsers/PresetFileOperations.h"
#include "browsers/DesktopTrash.h"
#include "common/TestEnvironment.h"

#include <gtest/gtest.h>

namespace
{
namespace ops = PresetFileOperations;

// The test home's desktop trash, emptied for each test.
class TrashRig
{
public:
    // The trash is emptied on construction as well as on destruction, so leftovers from an earlier
    // run that stopped early cannot satisfy the lookups by name.
    TrashRig() { trash().deleteRecursively(); }
    ~TrashRig() { trash().deleteRecursively(); }

    // Copying is deleted because a copy's destructor would empty the trash in the middle of a
    // test.
    TrashRig (const TrashRig&) = delete;
    TrashRig& operator= (const TrashRig&) = delete;

    static juce::File trash()
    {
        // The trash lives under the test process's home, in the freedesktop layout: "files" holds
        // the items and "info" holds one record for each item.
        return juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share/Trash");
    }
    // An item keeps its own name inside "files", so "Kick.preset" trashed from any folder is found
    // as "files/Kick.preset" unless a same-named item was already there.
    static juce::File trashed (const juce::String& name) { return trash().getChildFile ("files/" + name); }
    static juce::String record (const juce::String& name)
    {
        // A missing record loads as an empty string, so checks on its contents fail instead of
        // throwing.
        return trash().getChildFile ("info/" + name + ".trashinfo").loadFileAsString();
    }
};

// Creates any missing parent folders first, so a nested path like "Drums.preset/inside.preset" is
// written in one call.
juce::File write (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text);
    return file;
}
} // namespace

// Two files named "Deep Kick.preset" from different folders are trashed, plus a folder named like
// a preset; the second file is stored as "Deep Kick.2.preset", with the number placed before the
// extension.
TEST (DesktopTrash, ItemsGoToTheHomesTrashWithTheRecordToPutThemBack)
{
    const TrashRig rig;
    const ScopedTestFolder folder ("trash source");
    const auto preset = write (folder.get().getChildFile ("Deep Kick.preset"), "one");
    const auto again = write (folder.get().getChildFile ("Sub/Deep Kick.preset"), "two");
    const auto drums = folder.get().getChildFile ("Drums.preset");
    write (drums.getChildFile ("inside.preset"), "three");

    // The operations must use the same "files" folder that the rig reads, or every lookup below
    // would miss.
    EXPECT_EQ (DesktopTrash::getTrashedFilesFolder(), TrashRig::trash().getChildFile ("files"));
    ASSERT_TRUE (DesktopTrash::moveToTrash (preset));
    ASSERT_TRUE (DesktopTrash::moveToTrash (again));
    ASSERT_TRUE (DesktopTrash::moveToTrash (drums));
    // A path that does not exist counts as success, since there is nothing to remove.
    EXPECT_TRUE (DesktopTrash::moveToTrash (folder.get().getChildFile ("never there"))) << "nothing to do";

    EXPECT_FALSE (preset.exists());
    EXPECT_EQ (TrashRig::trashed ("Deep Kick.preset").loadFileAsString(), "one");
    EXPECT_EQ (TrashRig::trashed ("Deep Kick.2.preset").loadFileAsString(), "two") << "a second item of that name";
    EXPECT_EQ (TrashRig::trashed ("Drums.preset/inside.preset").loadFileAsString(), "three");

    const auto record = TrashRig::record ("Deep Kick.preset");
    EXPECT_TRUE (record.startsWith ("[Trash Info]\nPath=")) << record;
    // The recorded path is percent-encoded, so the spaces in both the test folder's name and "Deep
    // Kick" appear as "%20".
    EXPECT_TRUE (
        record.contains ("Path=" + folder.get().getFullPathName().replace (" ", "%20") + "/Deep%20Kick.preset\n"))
        << record;
    EXPECT_TRUE (record.contains ("\nDeletionDate=")) << record;
    // The renamed item's record still names its original folder "Sub", which is what allows it to
    // be put back there.
    EXPECT_TRUE (TrashRig::record ("Deep Kick.2.preset").contains ("/Sub/Deep%20Kick.preset"));
}

TEST (PresetFileOperations, NamesThatWouldLeaveTheFolderOrHideAreRefused)
{
    // checkNewName returns an empty string for an acceptable name and a reason otherwise; the
    // refused names cover blank names, names made only of dots, separators of either kind, line
    // breaks and names starting with a dot, also after a space.
    for (const auto* refused : { "", "   ", ".", "..", "...", "../Escaped", "a/b", "/etc/x", "a\\b", "line\nbreak",
                                 ".hidden", "..preset", " .preset" })
    {
        SCOPED_TRACE (juce::String (refused).quoted());
        EXPECT_TRUE (ops::checkNewName (refused).isNotEmpty());
    }
    // Surrounding spaces, inner dots, dashes, underscores and brackets are accepted, as is a name
    // already ending in ".preset".
    for (const auto* accepted : { "Kicks", " Deep House 2 ", "Kick.preset", "Dub-Techno_v2", "Basses (old)" })
    {
        SCOPED_TRACE (juce::String (accepted).quoted());
        EXPECT_EQ (ops::checkNewName (accepted), "");
    }
    // The separator check comes before the dots check: "../x" gets the separator message, not the
    // one about dots.
    EXPECT_EQ (ops::checkNewName ("../x"),
               "A name cannot contain \"/\" or \"\\\": it would point outside this folder.");
    EXPECT_EQ (ops::checkNewName (".."), "\"..\" cannot be used as a name: a name cannot be only dots.");
}

TEST (PresetFileOperations, RenameKeepsTheExtensionCarriesTheCompanionAndNeverReplaces)
{
    const TrashRig rig;
    const ScopedTestFolder folder ("rename");
    const auto root = folder.get();
    const auto kick = write (root.getChildFile ("Kick.preset"), "kick");
    write (root.getChildFile ("Kick.data/sample.wav"), "old data");
    const auto drums = root.getChildFile ("Drums.preset");
    write (drums.getChildFile ("a.preset"), "a");
    const auto taken = write (root.getChildFile ("Taken.preset"), "taken");

    // Renaming "Kick.preset" to "Big Kick" adds the extension and carries the companion
    // "Kick.data" along to "Big Kick.data", with its contents.
    EXPECT_TRUE (ops::rename (kick, "Big Kick").ok);
    EXPECT_EQ (root.getChildFile ("Big Kick.preset").loadFileAsString(), "kick");
    EXPECT_EQ (root.getChildFile ("Big Kick.data/sample.wav").loadFileAsString(), "old data");
    EXPECT_FALSE (kick.exists());
    EXPECT_FALSE (root.getChildFile ("Kick.data").exists());

    // Drums.preset is a folder, and a folder is renamed the same way as a file, along with its
    // contents.
    EXPECT_TRUE (ops::rename (drums, "Kicks.preset").ok) << "a typed extension is not doubled";
    EXPECT_EQ (root.getChildFile ("Kicks.preset/a.preset").loadFileAsString(), "a");

    struct Refusal
    {
        const char* name;
        const char* why;
    };
    // Each refusal is tried on the same preset and must fail with a message while leaving that
    // preset's text in place.
    for (const auto& refusal : { Refusal{ "Taken", "an existing preset" }, Refusal{ "../../Escaped", "outside" },
                                 Refusal{ "..", "only dots" }, Refusal{ "", "empty" } })
    {
        SCOPED_TRACE (refusal.why);
        const auto outcome = ops::rename (root.getChildFile ("Big Kick.preset"), refusal.name);
        EXPECT_FALSE (outcome.ok);
        EXPECT_TRUE (outcome.error.isNotEmpty());
        EXPECT_EQ (root.getChildFile ("Big Kick.preset").loadFileAsString(), "kick") << "the original stays";
    }
    // The clashing preset keeps its text, so a name clash is refused, never resolved by replacing
    // the file.
    EXPECT_EQ (taken.loadFileAsString(), "taken");
    EXPECT_FALSE (root.getParentDirectory().getChildFile ("Escaped.preset").exists());
    // The trash folder is not even created, because the rig deleted it and nothing here trashed
    // anything.
    EXPECT_FALSE (TrashRig::trash().exists()) << "a rename trashes nothing";
}

TEST (PresetFileOperations, AMoveCopiesTheCompanionTrashesTheOneLeftBehindAndTrashesAReplacedFile)
{
    const TrashRig rig;
    const ScopedTestFolder folder ("move");
    const auto root = folder.get();
    const auto target = root.getChildFile ("Target.preset");
    // The target is a folder named like a preset that already holds an older "Kick.preset", which
    // the move will replace.
    target.createDirectory();
    const auto kick = write (root.getChildFile ("Kick.preset"), "new kick");
    write (root.getChildFile ("Kick.data"), "companion");
    write (target.getChildFile ("Kick.preset"), "old kick");
    const auto drums = root.getChildFile ("Drums.preset");
    write (drums.getChildFile ("Inner.preset/i.preset"), "inner");

    const auto moved = ops::moveIntoFolder (kick, target);
    EXPECT_TRUE (moved.ok) << moved.error;
    EXPECT_EQ (target.getChildFile ("Kick.preset").loadFileAsString(), "new kick");
    EXPECT_EQ (target.getChildFile ("Kick.data").loadFileAsString(), "companion");
    EXPECT_FALSE (kick.exists());
    EXPECT_FALSE (root.getChildFile ("Kick.data").exists());
    // Both the companion left in the source folder and the replaced older preset end up in the
    // trash under their own names.
    EXPECT_EQ (TrashRig::trashed ("Kick.data").loadFileAsString(), "companion") << "the companion left behind";
    EXPECT_EQ (TrashRig::trashed ("Kick.preset").loadFileAsString(), "old kick") << "the replaced preset";
    EXPECT_TRUE (TrashRig::record ("Kick.preset").contains ("/Target.preset/Kick.preset\n")) << "where it was";
    // Only the moved preset and its companion remain in the target, so the replacement left no
    // extra file behind.
    EXPECT_EQ (target.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no).size(), 2)
        << "no hidden leftovers";

    // A whole folder tree moves too, including nested preset folders.
    EXPECT_TRUE (ops::moveIntoFolder (drums, target).ok);
    EXPECT_EQ (target.getChildFile ("Drums.preset/Inner.preset/i.preset").loadFileAsString(), "inner");
    EXPECT_FALSE (drums.exists());
}

TEST (PresetFileOperations, NewFoldersAndCopiesIn)
{
    const TrashRig rig;
    const ScopedTestFolder folder ("create");
    const auto root = folder.get();

    // createFolder adds ".preset" to the name, so "Drums" becomes the folder "Drums.preset".
    EXPECT_TRUE (ops::createFolder (root, "Drums").ok);
    EXPECT_TRUE (root.getChildFile ("Drums.preset").isDirectory());
    write (root.getChildFile ("Drums.preset/keep.preset"), "kept");
    EXPECT_TRUE (ops::createFolder (root, "Drums").ok) << "an existing folder is left as it is";
    EXPECT_EQ (root.getChildFile ("Drums.preset/keep.preset").loadFileAsString(), "kept");
    // A name that climbs out of the parent is refused and creates nothing next to the root.
    EXPECT_FALSE (ops::createFolder (root, "../Outside").ok);
    EXPECT_FALSE (root.getParentDirectory().getChildFile ("Outside.preset").exists());

    const ScopedTestFolder desktop ("desktop");
    const auto dropped = write (desktop.get().getChildFile ("keep.preset"), "dropped");
    // A dropped file is copied over the same-named "keep.preset"; the source stays, and the old
    // "kept" text goes to the trash.
    EXPECT_TRUE (ops::copyInto (dropped, root.getChildFile ("Drums.preset")).ok);
    EXPECT_EQ (root.getChildFile ("Drums.preset/keep.preset").loadFileAsString(), "dropped");
    EXPECT_EQ (dropped.loadFileAsString(), "dropped") << "a drop copies";
    EXPECT_EQ (TrashRig::trashed ("keep.preset").loadFileAsString(), "kept") << "the replaced file";
}
