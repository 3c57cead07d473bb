/*
 * Tests of the preset tree as the user and factory browsers of PresetTreeRig show it: its rows,
 * its context menu, rename, new folder and trash, the read-only factory tree, moves by dragging,
 * drops of desktop files, locked folders and the notice when no file manager exists. Each test
 * builds files under the rig's temporary roots, calls reload, opens folders and waits before it
 * looks for their items, then drives the tree through handleMenuPick, synthetic mouse events or
 * direct drop calls. ScriptedQuestions records the dialogs the tree raises and answers them from
 * its texts and answers lists, consumed in order. Files the tree trashes are checked where
 * trashed() points.
 */
#include "browsers/PresetTreeRig.h"
#include "common/RecordedDesktop.h"
#include "content/ThudmorPackCreationWizard.h"
#include "params/StringArrayPrinter.h"

#include <unistd.h>

namespace
{
using Menu = VmfDragFileTreeComp::MenuItem;

// The menu as text: items in order, "-" for separators, disabled items in brackets.
juce::StringArray describe (const juce::PopupMenu& menu)
{
    juce::StringArray items;
    // MenuItemIterator without its recursive flag walks only the top level, so items of submenus
    // are not listed.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // Separators are tested first because they carry no text. A disabled "Rename" comes out as
        // "[Rename]".
        items.add (item.isSeparator ? juce::String ("-") : item.isEnabled ? item.text : "[" + item.text + "]");
    }
    return items;
}

// The description string and the tree as source component are what a drop target sees of a drag
// from this tree; the position stays at its default.
juce::DragAndDropTarget::SourceDetails dragFrom (VmfDragFileTreeComp& tree)
{
    return { "Preset Tree View", &tree, {} };
}

// The freedesktop trash keeps trashed files under ~/.local/share/Trash/files, by their own name.
juce::File trashed (const juce::String& name)
{
    return juce::File::getSpecialLocation (juce::File::userHomeDirectory)
        .getChildFile (".local/share/Trash/files/" + name);
}

// Drops the item selected in `from` on the folder item of `target` in `to`, as a drag ends.
void dragOnto (VmfDragFileTreeComp& from, const juce::File& item, VmfDragFileTreeComp& to, const juce::File& target)
{
    // The source tree must already show the item, so its folder has to be open and read first. The
    // ASSERTs here leave only this helper, not the calling test.
    from.setSelectedFile (item);
    ASSERT_EQ (from.getSelectedFile (0), item);
    // Null when the target's folder has not been opened and read yet.
    auto* targetItem = findItem (to.getRootItem(), target);
    ASSERT_NE (targetItem, nullptr) << target.getFullPathName();
    // Only a target that accepts the drag would receive the drop in a real drag, so this is
    // checked before itemDropped.
    ASSERT_TRUE (targetItem->isInterestedInDragSource (dragFrom (from)));
    targetItem->itemDropped (dragFrom (from), 0);
}
} // namespace

TEST (PresetTree, ShowsFoldersAndPresetsAndReportsClicksToItsListener)
{
    PresetTreeRig rig;
    // "Drums.preset/d.preset" makes a folder named with the preset extension, "Kick.data/" a
    // folder of companion data, and notes.txt a file that is neither.
    PresetFolderRig::build (rig.folders.userRoot(), { "b.preset", "A.preset", "Drums.preset/d.preset", "Misc/m.preset",
                                                      "Kick.data/", "notes.txt" });
    ASSERT_TRUE (rig.reload());
    auto& tree = rig.user.getTree();
    // Rows sort by name without regard to case, folders among presets: "A" before "b" before
    // "Drums".
    EXPECT_EQ (shownRows (tree), juce::StringArray ({ "A", "b", "Drums/", "Misc/" }))
        << "presets and folders but no companions, without the extension";

    auto& content = *tree.getViewport()->getViewedComponent();
    SyntheticMouse mouse;
    // The middle of the second row, taking rows to be 17 pixels high: 17 × 1 + 8 = 25, which is
    // "b".
    mouse.click (content, { 40.0f, 17.0f * 1 + 8.0f });
    EXPECT_EQ (tree.getSelectedFile (0), rig.userFile ("b.preset"));
    EXPECT_EQ (rig.listener.clicked, juce::StringArray ({ "b.preset" }));
    // At least one, since a click may report more than one change of selection.
    EXPECT_GE (rig.listener.selectionChanges, 1);

    // Opening a folder reads it on the browser's thread.
    findItem (tree.getRootItem(), rig.userFile ("Drums.preset"))->setOpen (true);
    // The folder's contents arrive from the browser's thread, so the rows are checked only once
    // the tree has settled.
    ASSERT_TRUE (waitForTree (rig.user));
    EXPECT_EQ (shownRows (tree), juce::StringArray ({ "A", "b", "Drums/", "  d", "Misc/" }));

    tree.setSelectedFile (rig.userFile ("Misc/m.preset"));
    // The selection lands only after Misc has been opened and read, hence the loop rather than an
    // immediate check.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return tree.getSelectedFile (0) == rig.userFile ("Misc/m.preset"); }))
        << "selecting a file opens its folder and waits for it to be read";

    // A rescan keeps the folders the user opened and the selection.
    rig.userFile ("Drums.preset/e.preset").replaceWithText ("<VELLMARK/>");
    // The new e.preset appears only through the rescan; the test checks that Drums and Misc stay
    // open across it.
    ASSERT_TRUE (rig.reload());
    // Misc is open because selecting m.preset opened it.
    EXPECT_EQ (shownRows (tree), juce::StringArray ({ "A", "b", "Drums/", "  d", "  e", "Misc/", "  m" }));
    EXPECT_EQ (tree.getSelectedFile (0), rig.userFile ("Misc/m.preset"));

    tree.expandAll();
    tree.collapseAll();
    // collapseAll closes every folder but leaves the root's children shown.
    EXPECT_EQ (shownRows (tree), juce::StringArray ({ "A", "b", "Drums/", "Misc/" })) << "the top level stays";
}

TEST (PresetTree, ContextMenuOffersWhatTheItemAllows)
{
    PresetTreeRig rig;
    // Both roots get the same files, so the user and factory menus differ only by what each tree
    // allows.
    for (const auto& root : { rig.folders.userRoot(), rig.folders.factoryRoot() })
        PresetFolderRig::build (root, { "Kick.preset", "Drums.preset/d.preset" });
    // "Build Add-on Pack" is offered only while the pack builder is enabled.
    rig.user.getTree().setEnablePackBuilder (true);
    rig.factory.getTree().setEnablePackBuilder (true);
    ASSERT_TRUE (rig.reload());

    // Every menu has this block between its item-specific head and its tail.
    const juce::StringArray common{ "-", "Expand All", "Collapse All", "-", "Show in File Manager", "Refresh" };
    auto expect = [&] (const char* description, VmfDragFileTreeComp& tree, const juce::File& item,
                       juce::StringArray head, juce::StringArray tail)
    {
        SCOPED_TRACE (description);
        head.addArray (common);
        head.addArray (tail);
        // createContextMenu takes the file the menu is for, and the menu is compared as text.
        EXPECT_EQ (describe (tree.createContextMenu (item)), head);
    };

    const juce::StringArray editable{ "Rename", "New Folder", "-", "Move to Trash" };
    const juce::StringArray readOnly{ "[Rename]", "[New Folder]", "-", "[Move to Trash]" };
    auto& user = rig.user.getTree();
    auto& factory = rig.factory.getTree();
    // A preset ends with "Overwrite with Current"; a folder and the root end with "Build Add-on
    // Pack".
    expect ("user preset", user, rig.userFile ("Kick.preset"), editable, { "Overwrite with Current" });
    expect ("user folder", user, rig.userFile ("Drums.preset"), editable, { "Build Add-on Pack" });
    // The root can take a new folder but cannot be renamed or trashed.
    expect ("user root (below the last row)", user, rig.folders.userRoot(),
            { "[Rename]", "New Folder", "-", "[Move to Trash]" }, { "Build Add-on Pack" });
    // In the factory tree every change is disabled and no tail item is offered.
    expect ("factory preset", factory, rig.factoryFile ("Kick.preset"), readOnly, {});
    expect ("factory folder", factory, rig.factoryFile ("Drums.preset"), readOnly, {});

    user.setEnablePackBuilder (false);
    expect ("user folder without the pack builder", user, rig.userFile ("Drums.preset"), editable, {});

    // The command opens the pack builder for the folder over everything that holds the tree.
    user.setEnablePackBuilder (true);
    // With questions scripted, any dialog would be recorded; the pick must open the builder
    // without asking anything.
    ScriptedQuestions questions;
    user.handleMenuPick (Menu::buildPackItem, rig.userFile ("Drums.preset"));
    EXPECT_TRUE (questions.questions.empty());
    std::unique_ptr<ThudmorPackCreationWizard> builder;
    // The wizard is looked for among the browser's child components; holding it in the unique_ptr
    // makes the test delete it at reset.
    for (auto* child : rig.user.getChildren())
        if (auto* found = dynamic_cast<ThudmorPackCreationWizard*> (child))
            builder.reset (found);
    ASSERT_NE (builder, nullptr);
    EXPECT_EQ (builder->makeRequest().source, rig.userFile ("Drums.preset"));
    // It covers the whole browser, not just the tree.
    EXPECT_EQ (builder->getBounds(), rig.user.getLocalBounds());
    EXPECT_TRUE (builder->isVisible());
    builder.reset();

    // A right click shows the menu: on a row for that item, below the last row for the root.
    auto& content = *user.getViewport()->getViewedComponent();
    SyntheticMouse mouse;
    const auto rightButton = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    // y = 8 is inside the first row, "Drums", which sorts before "Kick". The click reaches the
    // listener before the menu opens.
    mouse.down (content, { 40.0f, 8.0f }, rightButton);
    EXPECT_EQ (rig.listener.clicked, juce::StringArray ({ "Drums.preset" }));
    // dismissAllActiveMenus returns true only when a menu was showing.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    // (The tree hears clicks on its rows' area as a mouse listener of its children.)
    mouse.down (user, { 40.0f, 300.0f }, rightButton);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    // Dismissed menus close asynchronously; without the pause, the next check could see them.
    runMessageLoopFor (100); // the dismissed menus go
    mouse.down (user, { 40.0f, 300.0f });
    EXPECT_FALSE (juce::PopupMenu::dismissAllActiveMenus()) << "a left click shows nothing";
}

TEST (PresetTree, RenameNewFolderAndTrashAskTheUserAndRefuseNamesThatEscape)
{
    PresetTreeRig rig;
    PresetFolderRig::build (rig.folders.userRoot(), { "Kick.preset", "Snare.preset", "Drums.preset/d.preset" });
    // A companion file beside Kick.preset that a rename must carry along.
    rig.userFile ("Kick.data").replaceWithText ("companion");
    ASSERT_TRUE (rig.reload());
    auto& tree = rig.user.getTree();
    ScriptedQuestions questions;

    // Taken in order: the first rename gets "Big Kick", the second "../Escaped", and std::nullopt
    // cancels the third.
    questions.texts = { juce::String ("Big Kick"), juce::String ("../Escaped"), std::nullopt };
    tree.handleMenuPick (Menu::renameItem, rig.userFile ("Kick.preset"));
    ASSERT_TRUE (waitForTree (rig.user));
    EXPECT_TRUE (rig.userFile ("Big Kick.preset").existsAsFile());
    EXPECT_EQ (rig.userFile ("Big Kick.data").loadFileAsString(), "companion");
    // The renamed preset takes its sorted place among the rows.
    EXPECT_EQ (shownRows (tree), juce::StringArray ({ "Big Kick", "Drums/", "Snare" }));

    tree.handleMenuPick (Menu::renameItem, rig.userFile ("Snare.preset"));
    // The first rename's prompt, the second rename's prompt and its error make three questions.
    ASSERT_EQ (questions.questions.size(), 3u);
    EXPECT_EQ (questions.questions[1].title, "Enter new name");
    EXPECT_EQ (questions.questions[2].title, "Error");
    // "../Escaped" would put the file outside the folder, so the rename is refused and Snare
    // stays.
    EXPECT_TRUE (questions.questions[2].message.contains ("outside this folder")) << questions.questions[2].message;
    EXPECT_TRUE (rig.userFile ("Snare.preset").existsAsFile());
    // The std::nullopt answer cancels the prompt, so the file keeps its name.
    tree.handleMenuPick (Menu::renameItem, rig.userFile ("Snare.preset")); // cancelled
    EXPECT_TRUE (rig.userFile ("Snare.preset").existsAsFile());

    questions.texts = { juce::String ("Hats") };
    // Asked on a preset, the folder "Hats" becomes Hats.preset beside it, with the preset
    // extension added.
    tree.handleMenuPick (Menu::newFolderItem, rig.userFile ("Snare.preset"));
    ASSERT_TRUE (waitForTree (rig.user));
    EXPECT_TRUE (rig.userFile ("Hats.preset").isDirectory()) << "beside the preset it was asked on";
    EXPECT_TRUE (shownRows (tree).contains ("Hats/"));

    questions.texts = { juce::String ("Inner") };
    tree.handleMenuPick (Menu::newFolderItem, rig.userFile ("Drums.preset"));
    // Only the disk is checked here, so no wait is needed.
    EXPECT_TRUE (rig.userFile ("Drums.preset/Inner.preset").isDirectory()) << "inside the folder it was asked on";

    // The preset is selected when it is trashed.
    tree.setSelectedFile (rig.userFile ("Snare.preset"));
    tree.handleMenuPick (Menu::moveToTrashItem, rig.userFile ("Snare.preset"));
    ASSERT_TRUE (waitForTree (rig.user));
    EXPECT_FALSE (rig.userFile ("Snare.preset").exists());
    // moveToTrash sends it to the desktop trash rather than deleting it.
    EXPECT_TRUE (trashed ("Snare.preset").existsAsFile()) << "in the desktop trash, not deleted";
    EXPECT_FALSE (shownRows (tree).contains ("Snare"));
}

TEST (PresetTree, TheFactoryTreeChangesNothing)
{
    PresetTreeRig rig;
    PresetFolderRig::build (rig.folders.factoryRoot(), { "Kick.preset", "Drums.preset/d.preset" });
    PresetFolderRig::build (rig.folders.userRoot(), { "Mine.preset" });
    ASSERT_TRUE (rig.reload());
    auto& factory = rig.factory.getTree();
    ScriptedQuestions questions;
    // Texts and an answer are scripted so that any dialog the factory tree raised would be
    // answered and show up in the record.
    questions.texts = { juce::String ("Renamed"), juce::String ("New") };
    questions.answers = { 0 };

    // Every change the menu names, picked on a factory preset, must do nothing and ask nothing.
    for (const auto pick :
         { Menu::renameItem, Menu::newFolderItem, Menu::moveToTrashItem, Menu::overwriteItem, Menu::buildPackItem })
        factory.handleMenuPick (pick, rig.factoryFile ("Kick.preset"));
    factory.handleMenuPick (Menu::newFolderItem, rig.factoryFile ("Drums.preset"));
    EXPECT_TRUE (questions.questions.empty());
    // Kick.preset, Drums.preset and Drums.preset/d.preset, counted recursively, make 3 entries;
    // getChildFile("") is the factory root itself.
    EXPECT_EQ (rig.factoryFile ("").findChildFiles (juce::File::findFilesAndDirectories, true).size(), 3);

    // Nothing can be moved into it either, and a desktop drop is refused.
    dragOnto (rig.user.getTree(), rig.userFile ("Mine.preset"), factory, rig.factoryFile ("Drums.preset"));
    ASSERT_EQ (questions.questions.size(), 1u);
    EXPECT_EQ (questions.questions[0].message, "Target is read-only.");
    EXPECT_TRUE (rig.userFile ("Mine.preset").existsAsFile());

    // A drop of desktop files is refused too, even aimed at a preset, whose folder is the
    // read-only root.
    findItem (factory.getRootItem(), rig.factoryFile ("Kick.preset"))
        ->filesDropped ({ rig.userFile ("Mine.preset").getFullPathName() }, 0);
    ASSERT_EQ (questions.questions.size(), 2u);
    EXPECT_EQ (questions.questions[1].message, "Destination folder is read-only");
    EXPECT_FALSE (rig.factoryFile ("Mine.preset").exists());
}

TEST (PresetTree, DraggingMovesPresetsWithTheirCompanionsAndNeverIntoThemselves)
{
    PresetTreeRig rig;
    PresetFolderRig::build (rig.folders.userRoot(),
                            { "Kick.preset", "Clap.preset", "Drums.preset/Clap.preset",
                              "Drums.preset/Inner.preset/i.preset", "Drums.preset/Inner.preset/Deeper.preset/" });
    // The companion that must travel with Kick.preset when it moves.
    rig.userFile ("Kick.data").replaceWithText ("companion");
    // Both Clap presets are read now, so later checks can tell which one a folder holds.
    const auto oldClap = rig.userFile ("Drums.preset/Clap.preset").loadFileAsString();
    const auto newClap = rig.userFile ("Clap.preset").loadFileAsString();
    ASSERT_TRUE (rig.reload());
    auto& tree = rig.user.getTree();
    // Drums is opened and read before Inner, since Inner's item exists only once Drums has been
    // read; the refused cases need Inner and Deeper as targets.
    findItem (tree.getRootItem(), rig.userFile ("Drums.preset"))->setOpen (true);
    ASSERT_TRUE (waitForTree (rig.user));
    findItem (tree.getRootItem(), rig.userFile ("Drums.preset/Inner.preset"))->setOpen (true);
    ASSERT_TRUE (waitForTree (rig.user));
    ScriptedQuestions questions;

    dragOnto (tree, rig.userFile ("Kick.preset"), tree, rig.userFile ("Drums.preset"));
    ASSERT_TRUE (waitForTree (rig.user));
    EXPECT_TRUE (rig.userFile ("Drums.preset/Kick.preset").existsAsFile());
    EXPECT_EQ (rig.userFile ("Drums.preset/Kick.data").loadFileAsString(), "companion");
    EXPECT_FALSE (rig.userFile ("Kick.preset").exists());
    EXPECT_FALSE (rig.userFile ("Kick.data").exists());
    // The test expects the source's companion both copied into Drums and in the trash.
    EXPECT_EQ (trashed ("Kick.data").loadFileAsString(), "companion") << "the companion left behind";
    EXPECT_TRUE (questions.questions.empty());

    struct Refused
    {
        const char* description;
        const char* item;
        const char* target;
        const char* message;
    };
    // A folder dropped on itself, its child or its grandchild is refused with the same message.
    for (const auto& c : { Refused{ "into itself", "Drums.preset", "Drums.preset",
                                    "Cannot move a folder into itself or one of its children." },
                           Refused{ "into its child", "Drums.preset", "Drums.preset/Inner.preset",
                                    "Cannot move a folder into itself or one of its children." },
                           Refused{ "into its grandchild", "Drums.preset", "Drums.preset/Inner.preset/Deeper.preset",
                                    "Cannot move a folder into itself or one of its children." } })
    {
        SCOPED_TRACE (c.description);
        questions.questions.clear();
        dragOnto (tree, rig.userFile (c.item), tree, rig.userFile (c.target));
        ASSERT_EQ (questions.questions.size(), 1u);
        EXPECT_EQ (questions.questions[0].message, c.message);
        // A nested preset still in place shows that nothing moved.
        EXPECT_TRUE (rig.userFile ("Drums.preset/Inner.preset/i.preset").existsAsFile());
    }

    // Onto its own folder: nothing happens, nothing is said.
    questions.questions.clear();
    // Kick already lives in Drums, so this drop is a no-op without a dialog.
    dragOnto (tree, rig.userFile ("Drums.preset/Kick.preset"), tree, rig.userFile ("Drums.preset"));
    EXPECT_TRUE (questions.questions.empty());
    EXPECT_TRUE (rig.userFile ("Drums.preset/Kick.preset").existsAsFile());

    // A preset of the same name is replaced only when the user agrees; the old one goes to the trash.
    questions.answers = { 1 };
    dragOnto (tree, rig.userFile ("Clap.preset"), tree, rig.userFile ("Drums.preset"));
    ASSERT_EQ (questions.questions.size(), 1u);
    EXPECT_EQ (questions.questions[0].title, "Overwrite existing file?");
    EXPECT_EQ (rig.userFile ("Drums.preset/Clap.preset").loadFileAsString(), oldClap) << "Cancel keeps it";
    EXPECT_TRUE (rig.userFile ("Clap.preset").existsAsFile());

    questions.answers = { 0 };
    dragOnto (tree, rig.userFile ("Clap.preset"), tree, rig.userFile ("Drums.preset"));
    EXPECT_EQ (rig.userFile ("Drums.preset/Clap.preset").loadFileAsString(), newClap);
    EXPECT_FALSE (rig.userFile ("Clap.preset").exists());
    // The replaced preset is in the trash, not deleted.
    EXPECT_EQ (trashed ("Clap.preset").loadFileAsString(), oldClap);
}

TEST (PresetTree, DesktopDropsCopyPresetFilesAndStopWhenTheUserCancels)
{
    PresetTreeRig rig;
    PresetFolderRig::build (rig.folders.userRoot(), { "Drums.preset/Existing.preset", "Drums.preset/Kick.preset" });
    const auto kept = rig.userFile ("Drums.preset/Existing.preset").loadFileAsString();
    // A temporary folder stands for files dropped from the desktop.
    const ScopedTestFolder desktop ("desktop");
    PresetFolderRig::build (desktop.get(), { "One.preset", "Existing.preset", "Three.preset" });
    juce::StringArray dropped;
    for (const auto* name : { "One.preset", "Existing.preset", "Three.preset" })
        dropped.add (desktop.get().getChildFile (name).getFullPathName());
    ASSERT_TRUE (rig.reload());
    auto& tree = rig.user.getTree();
    findItem (tree.getRootItem(), rig.userFile ("Drums.preset"))->setOpen (true);
    ASSERT_TRUE (waitForTree (rig.user));

    // Plain ".preset" only: a sound file, an upper-case extension and a mixed list are all
    // rejected.
    for (const auto& files : { juce::StringArray ({ "/x/kick.wav" }), juce::StringArray ({ "/x/kick.PRESET" }),
                               juce::StringArray ({ "/x/a.preset", "/x/b.wav" }) })
        EXPECT_FALSE (VmfDragFileTreeComp::arePresetFiles (files)) << files.joinIntoString (",");
    EXPECT_TRUE (VmfDragFileTreeComp::arePresetFiles ({ "/x/a.preset", "/x/b.preset" }));

    // Dropped on a preset, the files go into that preset's folder; cancelling stops the drop.
    auto* onPreset = findItem (tree.getRootItem(), rig.userFile ("Drums.preset/Kick.preset"));
    ASSERT_NE (onPreset, nullptr);
    ASSERT_TRUE (onPreset->isInterestedInFileDrag (dropped));
    ScriptedQuestions questions;
    // One is copied without a question; the question for Existing is cancelled, which ends the
    // drop before Three.
    questions.answers = { 1 };
    onPreset->filesDropped (dropped, 0);
    EXPECT_TRUE (rig.userFile ("Drums.preset/One.preset").existsAsFile());
    EXPECT_EQ (rig.userFile ("Drums.preset/Existing.preset").loadFileAsString(), kept);
    EXPECT_FALSE (rig.userFile ("Drums.preset/Three.preset").exists()) << "nothing after the cancelled file";
    ASSERT_EQ (questions.questions.size(), 1u);
    EXPECT_EQ (questions.questions[0].message, "File already exists. Okay to overwrite?");
    // A cancelled drop changes the tree's folder without a rescan.
    EXPECT_FALSE (rig.user.isRefreshing()) << "a cancelled drop does not rescan";

    // Both One and Existing now exist, so two questions come and both are answered with 0,
    // overwrite.
    questions.answers = { 0, 0 }; // One is there now too
    onPreset->filesDropped (dropped, 0);
    EXPECT_TRUE (rig.userFile ("Drums.preset/Three.preset").existsAsFile());
    EXPECT_EQ (rig.userFile ("Drums.preset/Existing.preset").loadFileAsString(),
               desktop.get().getChildFile ("Existing.preset").loadFileAsString());
    // The file the drop replaced went to the trash.
    EXPECT_EQ (trashed ("Existing.preset").loadFileAsString(), kept) << "the replaced file";
    // After the rescan, Three shows indented under the open Drums.
    ASSERT_TRUE (waitForTree (rig.user));
    EXPECT_TRUE (shownRows (tree).contains ("  Three"));

    // A folder of the dropped name is never replaced.
    rig.userFile ("Drums.preset/Folder.preset").createDirectory();
    const auto folderNamed = desktop.get().getChildFile ("Folder.preset");
    folderNamed.replaceWithText ("x");
    questions.questions.clear();
    // The rescan rebuilt the items, so the earlier pointer must not be used.
    onPreset = findItem (tree.getRootItem(), rig.userFile ("Drums.preset/Kick.preset")); // rebuilt by the rescan
    ASSERT_NE (onPreset, nullptr);
    onPreset->filesDropped ({ folderNamed.getFullPathName() }, 0);
    ASSERT_EQ (questions.questions.size(), 1u);
    EXPECT_EQ (questions.questions[0].message, "Cannot save here, destination name is a folder. Try somewhere else!");
    EXPECT_TRUE (rig.userFile ("Drums.preset/Folder.preset").isDirectory());
}

TEST (PresetTree, AFolderTheUserCannotWriteRefusesMovesDropsAndChanges)
{
    // The superuser ignores file permissions, so a read-only folder would not refuse anything.
    if (::geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind root";

    PresetTreeRig rig;
    PresetFolderRig::build (rig.folders.userRoot(), { "Locked.preset/Inside.preset", "Mine.preset" });
    const auto locked = rig.userFile ("Locked.preset");
    ASSERT_TRUE (rig.reload());
    auto& tree = rig.user.getTree();
    findItem (tree.getRootItem(), locked)->setOpen (true);
    ASSERT_TRUE (waitForTree (rig.user));
    // Locked only after the tree has read it, so Inside is shown and its menu can be asked for.
    ASSERT_TRUE (locked.setReadOnly (true));
    ScriptedQuestions questions;

    dragOnto (tree, rig.userFile ("Mine.preset"), tree, locked);
    findItem (tree.getRootItem(), locked)->filesDropped ({ rig.userFile ("Mine.preset").getFullPathName() }, 0);
    const auto menu = describe (tree.createContextMenu (locked.getChildFile ("Inside.preset")));
    // Write permission comes back before any ASSERT can end the test, so the temporary folder can
    // still be cleaned up.
    locked.setReadOnly (false);

    ASSERT_EQ (questions.questions.size(), 2u);
    EXPECT_EQ (questions.questions[0].message, "Target is read-only.");
    EXPECT_EQ (questions.questions[1].message, "Destination folder is read-only");
    EXPECT_TRUE (rig.userFile ("Mine.preset").existsAsFile());
    EXPECT_FALSE (locked.getChildFile ("Mine.preset").exists());
    // Inside's own actions are disabled because its folder cannot be written.
    EXPECT_TRUE (menu.contains ("[Rename]") && menu.contains ("[New Folder]") && menu.contains ("[Move to Trash]"))
        << menu.joinIntoString (", ");
}

// "Show in File Manager" on a desktop without a file manager says so and gives the folder's
// path, selectable, rather than nothing at all.
TEST (PresetTree, WithoutAFileManagerShowInFileManagerGivesThePath)
{
    PresetTreeRig rig;
    PresetFolderRig::build (rig.folders.userRoot(), { "Drums.preset/d.preset" });
    ASSERT_TRUE (rig.reload());
    const auto drums = rig.userFile ("Drums.preset");
    // Records the files the tree asks the desktop to reveal; with works false each request fails.
    RecordedDesktop desktop;
    desktop.works = false;
    {
        // Scripted questions last only for this block, so the second reveal below shows its notice
        // as a real box.
        ScriptedQuestions questions;
        // Revealing a preset reveals its folder, Drums.
        rig.user.getTree().handleMenuPick (Menu::revealItem, drums.getChildFile ("d.preset"));
        // The notice comes from the message loop, not during handleMenuPick.
        ASSERT_TRUE (runMessageLoopUntil ([&] { return questions.questions.size() == 1u; }));
        EXPECT_EQ (desktop.revealed, juce::Array<juce::File> ({ drums }));
        EXPECT_EQ (questions.questions[0].title, "No file manager");
        // The path is given as text the user can select.
        EXPECT_EQ (questions.questions[0].shownText, drums.getFullPathName());
    }

    // The notice as the desktop shows it, in the editor's look.
    rig.lookAndFeel.makeDefault();
    const juce::ScopeGuard restoreLook ([] { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); });
    rig.user.getTree().handleMenuPick (Menu::revealItem, drums);
    // Finds the real notice box shown by the second reveal.
    auto* box = waitForBox ("No file manager");
    ASSERT_NE (box, nullptr);
    EXPECT_TRUE (hasDrawing (writeSnapshot (*box, "notice-no-file-manager"), box->getLocalBounds()));
    // Closes the modal box and pumps the loop so it goes before the rig is destroyed.
    box->exitModalState (1);
    runMessageLoopFor (50);
}
