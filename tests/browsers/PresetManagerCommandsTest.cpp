// The user tree's context menu as the preset manager runs it: what a right click and the
// commands do to the sound being edited and to the name the editor shows.
#include "browsers/PresetManagerRig.h"
#include "presets/PresetFile.h"
#include "presets/PresetStore.h"

namespace
{
const auto rightButton = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
constexpr float rowHeight = 17.0f;

juce::String storedDecay (const juce::File& preset)
{
    PresetFile file;
    if (! file.read (preset.getFullPathName()))
        return "(unreadable)";
    return file.getXml().getChildByName ("float")->getStringAttribute ("body_decay");
}

// The point in the middle of a row of the shown tree, in its rows' own coordinates.
juce::Point<float> rowCentre (int row) { return { 40.0f, rowHeight * (float) row + rowHeight / 2.0f }; }

// The user view of an open manager with the user's presets loaded, AUTO-LOAD as given.
struct UserView
{
    UserView (PresetManagerRig& rigToUse, bool autoLoad)
        : rig (rigToUse)
    {
        EXPECT_TRUE (rig.show());
        auto& row = rig.menu().getControlRow();
        SyntheticMouse().click (row.getUserButton(), SyntheticMouse::centreOf (row.getUserButton()));
        row.getAutoLoadToggle().setToggleState (autoLoad, juce::sendNotificationSync);
    }

    VmfDragFileTreeComp& tree() { return rig.menu().getUserBrowser().getTree(); }
    juce::Component& rows() { return *tree().getViewport()->getViewedComponent(); }

    void click (int row, juce::ModifierKeys modifiers = {})
    {
        mouse.down (rows(), rowCentre (row), modifiers);
        mouse.up (rows(), rowCentre (row), modifiers);
        runMessageLoopFor (20); // whatever the click left for later
        juce::PopupMenu::dismissAllActiveMenus();
    }

    PresetManagerRig& rig;
    SyntheticMouse mouse;
};
} // namespace

// A producer loads a preset, edits the sound, then right-clicks the preset in the manager to
// overwrite it: the right click must not load the preset over the edit, with AUTO-LOAD on or
// off, and the file must receive the edited sound. No other command loads either.
TEST (PresetManagerCommands, ARightClickAndTheMenusCommandsNeverLoadAPreset)
{
    for (const bool autoLoad : { false, true })
    {
        SCOPED_TRACE (autoLoad ? "AUTO-LOAD on" : "AUTO-LOAD off");
        PresetManagerRig rig;
        const auto mine = PresetFolderRig::writePreset (rig.folders.userRoot().getChildFile ("Mine.preset"), 280.0f);
        const auto other = PresetFolderRig::writePreset (rig.folders.userRoot().getChildFile ("Other.preset"), 10.0f);
        PresetFolderRig::writePreset (rig.folders.userRoot().getChildFile ("Zed.preset"), 20.0f);
        rig.open();
        ASSERT_TRUE (rig.processor().getPresetStore ("main", false).load (mine.getFullPathName()));
        auto& parameters = rig.processor().getParameterStore();
        parameters.setValue (parameters.getParameterNumber ("body_decay"), 958.0f);

        UserView view (rig, autoLoad);
        view.click (0, rightButton);
        EXPECT_EQ (rig.bodyDecay(), 958.0f) << "the right click loaded the preset over the edit";
        EXPECT_EQ (view.tree().getSelectedFile (0), mine) << "the menu's preset is the selected one";
        EXPECT_EQ (rig.menu().getNameDisplay().getText(), "Mine");

        ScriptedQuestions questions;
        questions.answers = { 0 };
        view.tree().handleMenuPick (VmfDragFileTreeComp::overwriteItem, mine);
        runMessageLoopFor (20);
        EXPECT_EQ (storedDecay (mine), "958");
        EXPECT_EQ (rig.bodyDecay(), 958.0f);

        // The trash selects the next row; that is no pick either.
        view.click (1, rightButton);
        view.tree().handleMenuPick (VmfDragFileTreeComp::moveToTrashItem, other);
        ASSERT_TRUE (waitForTree (rig.menu().getUserBrowser()));
        EXPECT_FALSE (other.exists());
        EXPECT_EQ (rig.bodyDecay(), 958.0f);

        // A left click is the user's pick: it loads with AUTO-LOAD on, also on the row a right
        // click selected before.
        parameters.setValue (parameters.getParameterNumber ("body_decay"), 777.0f);
        view.click (1, rightButton);
        EXPECT_EQ (rig.bodyDecay(), 777.0f);
        view.click (1);
        EXPECT_EQ (rig.bodyDecay(), autoLoad ? 20.0f : 777.0f);
        view.click (0);
        EXPECT_EQ (rig.bodyDecay(), autoLoad ? 958.0f : 777.0f);
    }
}

// Renaming the preset that is loaded renames it wherever its name is shown, and NEXT goes on
// from its new place; renaming another preset leaves the shown name alone.
TEST (PresetManagerCommands, RenamingTheLoadedPresetRenamesItOnTheDisplay)
{
    PresetManagerRig rig;
    PresetFolderRig::build (rig.folders.userRoot(), { "Kick.preset", "Snare.preset", "Tom.preset" });
    rig.open();
    UserView view (rig, false);
    view.click (0);
    EXPECT_TRUE (rig.menu().keyPressed (juce::KeyPress (' '), &view.tree())) << "space loads the selection";
    ASSERT_EQ (rig.lastPublishedName(), "Kick");

    ScriptedQuestions questions;
    questions.texts = { juce::String ("Hats") };
    view.tree().handleMenuPick (VmfDragFileTreeComp::renameItem, rig.folders.userRoot().getChildFile ("Tom.preset"));
    ASSERT_TRUE (waitForTree (rig.menu().getUserBrowser()));
    EXPECT_EQ (rig.lastPublishedName(), "Kick") << "another preset's new name";

    const auto renamed = rig.folders.userRoot().getChildFile ("Big Kick.preset");
    questions.texts = { juce::String ("Big Kick") };
    view.tree().handleMenuPick (VmfDragFileTreeComp::renameItem, rig.folders.userRoot().getChildFile ("Kick.preset"));
    ASSERT_TRUE (waitForTree (rig.menu().getUserBrowser()));
    ASSERT_TRUE (renamed.existsAsFile());
    EXPECT_EQ (rig.lastPublishedName(), "Big Kick");
    EXPECT_EQ (rig.processor().getPresetStore ("main", false).getCurrentFile(), renamed.getFullPathName());
    EXPECT_EQ (view.tree().getSelectedFile (0), renamed) << "the renamed preset stays selected";
    EXPECT_EQ (rig.menu().getNameDisplay().getText(), "Big Kick");

    rig.press ("next");
    EXPECT_EQ (rig.lastPublishedName(), "Hats");
}
