// The preset tree's context menu and the commands it runs.
#include "browsers/VmfDragFileTreeComp.h"

#include "browsers/DesktopTrash.h"
#include "browsers/PackBuilderLauncher.h"
#include "browsers/PresetBrowser.h"
#include "browsers/PresetFileOperations.h"
#include "xmlgui/DesktopNotice.h"
#include "xmlgui/UserQuestions.h"

namespace
{
#if JUCE_MAC
constexpr const char* revealText = "Show in Finder";
#elif JUCE_WINDOWS
constexpr const char* revealText = "Show in Explorer";
#else
constexpr const char* revealText = "Show in File Manager";
#endif
} // namespace

// The root counts as a folder target even though a click below the rows passes it in, so New
// Folder creates inside it; for a preset the new folder goes beside it in its parent. canModify
// already refuses the root and the factory tree, so Rename and Move to Trash are greyed out there.
juce::PopupMenu VmfDragFileTreeComp::createContextMenu (const juce::File& item) const
{
    const bool folderTarget = item == getRootFolder() || item.isDirectory();
    const bool writable = canModify (item);
    const bool canAddFolder = folderTarget ? canWriteInto (item) : canWriteInto (item.getParentDirectory());

    juce::PopupMenu menu;
    menu.addItem (renameItem, "Rename", writable);
    menu.addItem (newFolderItem, "New Folder", canAddFolder);
    menu.addSeparator();
    menu.addItem (moveToTrashItem, "Move to Trash", writable);
    menu.addSeparator();
    menu.addItem (expandAllItem, "Expand All");
    menu.addItem (collapseAllItem, "Collapse All");
    menu.addSeparator();
    menu.addItem (revealItem, revealText);
    menu.addItem (refreshItem, "Refresh");
    // Build Add-on Pack is offered only for folders and Overwrite with Current only for presets,
    // and neither in the factory tree; handleMenuPick tests the same conditions again before
    // running either one.
    if (enablePackBuilder && ! isFactoryTree() && item.isDirectory())
        menu.addItem (buildPackItem, "Build Add-on Pack");
    if (! isFactoryTree() && ! item.isDirectory())
        menu.addItem (overwriteItem, "Overwrite with Current");
    return menu;
}

void VmfDragFileTreeComp::showContextMenu (const juce::File& item)
{
    auto menu = createContextMenu (item);
    // The popup is given the tree's look and feel so that it is drawn in the same style as the
    // rows.
    menu.setLookAndFeel (&getLookAndFeel());
    // The menu is asynchronous and the tree may be deleted before the user picks; the SafePointer
    // then reads null and the pick is dropped. The item is captured by value, so it outlives this
    // call.
    juce::Component::SafePointer<VmfDragFileTreeComp> safeThis (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition(),
                        [safeThis, item] (int itemId)
                        {
                            if (safeThis != nullptr)
                                safeThis->handleMenuPick (itemId, item);
                        });
}

void VmfDragFileTreeComp::handleMenuPick (int itemId, const juce::File& item)
{
    // A command may move the selection (the trash selects the next row, opening a folder
    // rebuilds its rows): none of that is the user picking a preset.
    const QuietSelection quiet (*this);
    switch (itemId)
    {
        case renameItem:
            // The pick arrives later than the menu was built and handleMenuPick is public, so
            // write access is checked again here rather than trusting the enabled flag.
            if (canModify (item))
                renameWithPrompt (item);
            break;
        // No check is made here because newFolderWithPrompt works out the target folder and tests
        // canWriteInto itself.
        case newFolderItem: newFolderWithPrompt (item); break;
        case moveToTrashItem:
            if (canModify (item))
                moveToTrash (item);
            break;
        case expandAllItem: expandAll(); break;
        case collapseAllItem: collapseAll(); break;
        case revealItem:
            // The tree's own folder (a click below the rows) is opened itself, not its parent.
            DesktopNotice::showFolder (item == getRootFolder() ? item : item.getParentDirectory(), this);
            break;
        case refreshItem: browser.refresh(); break;
        case buildPackItem:
            if (enablePackBuilder && ! isFactoryTree() && item.isDirectory())
                openPackBuilder (item, *this);
            break;
        case overwriteItem:
            if (! isFactoryTree() && ! item.isDirectory())
                overwriteWithCurrent (item);
            break;
        default: break;
    }
    // Any pending async update is handled now, while the QuietSelection is still in scope, so that
    // a selection change a command caused reaches the listeners as a quiet one rather than
    // arriving later as if the user had picked it.
    handleUpdateNowIfNeeded();
}

void VmfDragFileTreeComp::mouseDown (const juce::MouseEvent& e)
{
    // Only popup-menu clicks are handled here; every other click returns at once.
    if (! e.mods.isPopupMenu())
        return;
    const auto position = e.getEventRelativeTo (this).getPosition();
    // The position is taken in the tree's coordinates. With 22-pixel rows and five items, a right
    // click at y = 130 finds no item, so the root folder's commands are shown.
    if (getViewport()->getBounds().contains (position) && getItemAt (position.y) == nullptr)
        showContextMenu (getRootFolder());
}

void VmfDragFileTreeComp::renameWithPrompt (const juce::File& item)
{
    juce::Component::SafePointer<VmfDragFileTreeComp> safeThis (this);
    UserQuestions::get().askText (
        "Enter new name", "Enter new name", item.getFileNameWithoutExtension(),
        [safeThis, item] (std::optional<juce::String> name)
        {
            if (safeThis == nullptr)
                return;
            if (name.has_value())
            {
                // filesWillChange is called just before the rename touches the disk. On success
                // the browser receives both the old file and the renamed one, so it can follow the
                // item to its new name.
                safeThis->filesWillChange();
                if (const auto outcome = PresetFileOperations::rename (item, *name); ! outcome.ok)
                    safeThis->showError (outcome.error);
                else
                    safeThis->browser.itemRenamed (item, PresetFileOperations::renamedFile (item, *name));
            }
            // filesChanged runs whether or not a name was entered, so a cancelled prompt still
            // reaches it.
            safeThis->filesChanged();
        },
        this);
}

void VmfDragFileTreeComp::newFolderWithPrompt (const juce::File& item)
{
    // The folder is chosen by the same rule createContextMenu uses, and write access is checked
    // before the prompt is shown.
    const auto folder = item == getRootFolder() || item.isDirectory() ? item : item.getParentDirectory();
    if (! canWriteInto (folder))
        return;

    juce::Component::SafePointer<VmfDragFileTreeComp> safeThis (this);
    UserQuestions::get().askText (
        "Enter folder name", "Enter folder name", {},
        [safeThis, folder] (std::optional<juce::String> name)
        {
            if (safeThis == nullptr)
                return;
            if (name.has_value())
                if (const auto outcome = PresetFileOperations::createFolder (folder, *name); ! outcome.ok)
                    UserQuestions::get().tell (juce::MessageBoxIconType::InfoIcon, "Error", outcome.error, safeThis);
            safeThis->filesChanged();
        },
        this);
}

void VmfDragFileTreeComp::moveToTrash (const juce::File& item)
{
    filesWillChange();
    if (! DesktopTrash::moveToTrash (item))
    {
        UserQuestions::get().tell (juce::MessageBoxIconType::InfoIcon, "Error", "Delete failed. Trash full?", this);
        return;
    }
    // moveToTrash is only called from handleMenuPick, so moving the selection to the next row
    // happens while that function's QuietSelection is alive.
    moveSelectedRow (1);
    filesChanged();
}

void VmfDragFileTreeComp::overwriteWithCurrent (const juce::File& preset)
{
    juce::Component::SafePointer<VmfDragFileTreeComp> safeThis (this);
    UserQuestions::get().ask (
        juce::MessageBoxIconType::QuestionIcon, "Overwrite", "Overwrite this preset with the current patch?",
        { "OK", "Cancel" },
        [safeThis, preset] (int answer)
        {
            // Answer 0 is the first button, "OK"; "Cancel", or a tree that has since been deleted,
            // does nothing.
            if (safeThis != nullptr && answer == 0)
                safeThis->writeOverCurrentPreset (preset);
        },
        this);
}

void VmfDragFileTreeComp::writeOverCurrentPreset (const juce::File& preset)
{
    filesWillChange();
    // The browser reports failure as a non-empty error string. The converter pointer is passed on
    // exactly as the tree holds it.
    const auto error = browser.overwriteWithCurrent (preset, converter);
    if (error.isNotEmpty())
        UserQuestions::get().tell (juce::MessageBoxIconType::WarningIcon, "Error", "Save failed " + error, this);
}
