#include "browsers/VmfDragFileTreeComp.h"

#include "browsers/DesktopTrash.h"
#include "browsers/PackBuilderLauncher.h"
#include "browsers/PresetBrowser.h"
#include "browsers/PresetFileOperations.h"
#include "browsers/VmfFileListTreeItem.h"
#include "support/PluginLogs.h"
#include "xmlgui/UserQuestions.h"

namespace
{
constexpr int selectionRetryMs = 10;
constexpr int selectionRetries = 499;

#if JUCE_MAC
constexpr const char* revealText = "Show in Finder";
#elif JUCE_WINDOWS
constexpr const char* revealText = "Show in Explorer";
#else
constexpr const char* revealText = "Show in File Manager";
#endif

void setOpennessOfAll (juce::TreeViewItem& item, bool open)
{
    item.setOpen (open);
    for (int i = 0; i < item.getNumSubItems(); ++i)
        setOpennessOfAll (*item.getSubItem (i), open);
}
} // namespace

VmfDragFileTreeComp::VmfDragFileTreeComp (juce::DirectoryContentsList& list, PresetBrowser& owner,
                                          PresetConverter* converterToUse)
    : juce::DirectoryContentsDisplayComponent (list)
    , browser (owner)
    , converter (converterToUse)
{
    setRootItemVisible (false);
    rebuildRootItem();
    // Right clicks below the last item reach the tree through this.
    addMouseListener (this, true);
}

VmfDragFileTreeComp::~VmfDragFileTreeComp()
{
    removeMouseListener (this);
    setRootItem (nullptr);
    rootItem.reset();
}

void VmfDragFileTreeComp::rebuildRootItem()
{
    setRootItem (nullptr);
    rootItem = std::make_unique<VmfFileListTreeItem> (*this, nullptr, 0, directoryContentsList.getDirectory());
    rootItem->setChildList (&directoryContentsList, false);
    setRootItem (rootItem.get());
}

//=== selection ===============================================================================
int VmfDragFileTreeComp::getNumSelectedFiles() const { return getNumSelectedItems(); }

juce::File VmfDragFileTreeComp::getSelectedFile (int index) const
{
    if (const auto* item = dynamic_cast<const VmfFileListTreeItem*> (getSelectedItem (index)))
        return item->file;
    return {};
}

void VmfDragFileTreeComp::deselectAllFiles() { clearSelectedItems(); }

void VmfDragFileTreeComp::scrollToTop() { getViewport()->getVerticalScrollBar().setCurrentRangeStart (0); }

void VmfDragFileTreeComp::setSelectedFile (const juce::File& file)
{
    stopTimer();
    clearSelectedItems();
    pendingSelection = file;
    pendingSelectionTries = 0;
    timerCallback();
}

void VmfDragFileTreeComp::timerCallback()
{
    const bool done = rootItem == nullptr || rootItem->selectFile (pendingSelection);
    if (done || ++pendingSelectionTries >= selectionRetries)
    {
        stopTimer();
        pendingSelection = juce::File();
    }
    else if (! isTimerRunning())
    {
        startTimer (selectionRetryMs);
    }
}

//=== settings ================================================================================
void VmfDragFileTreeComp::setItemHeight (int newHeight)
{
    if (itemHeight == newHeight)
        return;
    itemHeight = newHeight;
    if (auto* root = getRootItem())
        root->treeHasChanged();
}

juce::File VmfDragFileTreeComp::getRootFolder() const { return directoryContentsList.getDirectory(); }

bool VmfDragFileTreeComp::isFactoryTree() const { return browser.isFactory(); }

bool VmfDragFileTreeComp::canModify (const juce::File& item) const
{
    return ! isFactoryTree() && item != getRootFolder() && item.isAChildOf (getRootFolder()) && item.hasWriteAccess()
           && item.getParentDirectory().hasWriteAccess();
}

bool VmfDragFileTreeComp::canWriteInto (const juce::File& folder) const
{
    return ! isFactoryTree() && folder.hasWriteAccess();
}

bool VmfDragFileTreeComp::isStillLoading() const
{
    return directoryContentsList.isStillLoading() || (rootItem != nullptr && rootItem->isStillLoading());
}

void VmfDragFileTreeComp::expandAll()
{
    if (rootItem != nullptr)
        setOpennessOfAll (*rootItem, true);
}

void VmfDragFileTreeComp::collapseAll()
{
    if (rootItem == nullptr)
        return;
    setOpennessOfAll (*rootItem, false);
    rootItem->setOpen (true);
}

//=== context menu ============================================================================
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
    if (enablePackBuilder && ! isFactoryTree() && item.isDirectory())
        menu.addItem (buildPackItem, "Build Add-on Pack");
    if (! isFactoryTree() && ! item.isDirectory())
        menu.addItem (overwriteItem, "Overwrite with Current");
    return menu;
}

void VmfDragFileTreeComp::showContextMenu (const juce::File& item)
{
    auto menu = createContextMenu (item);
    menu.setLookAndFeel (&getLookAndFeel());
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
    switch (itemId)
    {
        case renameItem:
            if (canModify (item))
                renameWithPrompt (item);
            break;
        case newFolderItem: newFolderWithPrompt (item); break;
        case moveToTrashItem:
            if (canModify (item))
                moveToTrash (item);
            break;
        case expandAllItem: expandAll(); break;
        case collapseAllItem: collapseAll(); break;
        case revealItem:
            // The tree's own folder (a click below the rows) is opened itself, not its parent.
            (item == getRootFolder() ? item : item.getParentDirectory()).revealToUser();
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
}

void VmfDragFileTreeComp::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isPopupMenu())
        return;
    const auto position = e.getEventRelativeTo (this).getPosition();
    if (getViewport()->getBounds().contains (position) && getItemAt (position.y) == nullptr)
        showContextMenu (getRootFolder());
}

void VmfDragFileTreeComp::showError (const juce::String& text)
{
    UserQuestions::get().tell (juce::MessageBoxIconType::WarningIcon, "Error", text, this);
}

void VmfDragFileTreeComp::filesWillChange() { browser.filesWillChange(); }

void VmfDragFileTreeComp::filesChanged() { browser.refresh(); }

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
                safeThis->filesWillChange();
                if (const auto outcome = PresetFileOperations::rename (item, *name); ! outcome.ok)
                    safeThis->showError (outcome.error);
            }
            safeThis->filesChanged();
        },
        this);
}

void VmfDragFileTreeComp::newFolderWithPrompt (const juce::File& item)
{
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
            if (safeThis != nullptr && answer == 0)
                safeThis->writeOverCurrentPreset (preset);
        },
        this);
}

void VmfDragFileTreeComp::writeOverCurrentPreset (const juce::File& preset)
{
    filesWillChange();
    const auto error = browser.overwriteWithCurrent (preset, converter);
    if (error.isNotEmpty())
        UserQuestions::get().tell (juce::MessageBoxIconType::WarningIcon, "Error", "Save failed " + error, this);
}

//=== drag and drop ===========================================================================
bool VmfDragFileTreeComp::arePresetFiles (const juce::StringArray& files)
{
    for (const auto& file : files)
        if (! file.endsWith (".preset"))
            return false;
    return true;
}

void VmfDragFileTreeComp::moveDraggedItem (const juce::DragAndDropTarget::SourceDetails& details,
                                           const juce::File& targetFolder)
{
    auto* source = dynamic_cast<VmfDragFileTreeComp*> (details.sourceComponent.get());
    if (source == nullptr)
        return;

    const auto item = source->getSelectedFile (0);
    if (item == juce::File())
        return;
    if (targetFolder == item || targetFolder.isAChildOf (item))
    {
        showError ("Cannot move a folder into itself or one of its children.");
        return;
    }

    const auto destination = targetFolder.getChildFile (item.getFileName());
    if (destination == item)
        return;
    if (targetFolder == juce::File() || ! targetFolder.isDirectory())
    {
        showError ("Target not a folder");
        return;
    }
    if (! canWriteInto (targetFolder))
    {
        showError ("Target is read-only.");
        return;
    }
    if (! source->canModify (item))
    {
        showError ("This item is read-only: it cannot be moved.");
        return;
    }
    if (destination.isDirectory())
    {
        showError ("A directory with this name already exists.  Delete or rename it first.");
        return;
    }
    if (! destination.exists())
    {
        moveConfirmed (item, targetFolder);
        return;
    }

    juce::Component::SafePointer<VmfDragFileTreeComp> safeThis (this);
    UserQuestions::get().ask (
        juce::MessageBoxIconType::WarningIcon, "Overwrite existing file?",
        "A file with this name already exists. Do you want to overwrite it?", { "OK", "Cancel" },
        [safeThis, item, targetFolder] (int answer)
        {
            if (safeThis != nullptr && answer == 0)
                safeThis->moveConfirmed (item, targetFolder);
        },
        this);
}

void VmfDragFileTreeComp::moveConfirmed (const juce::File& item, const juce::File& targetFolder)
{
    filesWillChange();
    if (const auto outcome = PresetFileOperations::moveIntoFolder (item, targetFolder); ! outcome.ok)
        showError (outcome.error);
    filesChanged();
}

void VmfDragFileTreeComp::dropFiles (const juce::StringArray& files, const juce::File& targetFolder)
{
    logDebug ("filesDropped", files.isEmpty() ? juce::String() : files[0]);
    dropNextFile (files, 0, targetFolder);
}

void VmfDragFileTreeComp::dropNextFile (juce::StringArray files, int index, juce::File targetFolder)
{
    if (index >= files.size())
    {
        filesChanged();
        return;
    }

    const juce::File file (files[index]);
    const auto destination = targetFolder.getChildFile (file.getFileName());
    auto& questions = UserQuestions::get();

    if (! canWriteInto (targetFolder) || (destination.exists() && ! destination.hasWriteAccess()))
    {
        questions.tell (juce::MessageBoxIconType::WarningIcon, "Error", "Destination folder is read-only", this);
        return;
    }
    if (destination.isDirectory())
    {
        questions.tell (juce::MessageBoxIconType::WarningIcon, "Error",
                        "Cannot save here, destination name is a folder. Try somewhere else!", this);
        return;
    }

    juce::Component::SafePointer<VmfDragFileTreeComp> safeThis (this);
    auto copyAndContinue = [safeThis, files, index, targetFolder, file]
    {
        if (safeThis == nullptr)
            return;
        if (const auto outcome = PresetFileOperations::copyInto (file, targetFolder); ! outcome.ok)
            safeThis->showError (outcome.error);
        safeThis->dropNextFile (files, index + 1, targetFolder);
    };

    if (! destination.exists())
    {
        copyAndContinue();
        return;
    }

    questions.ask (
        juce::MessageBoxIconType::WarningIcon, "Error", "File already exists. Okay to overwrite?", { "OK", "Cancel" },
        [copyAndContinue] (int answer)
        {
            if (answer == 0)
                copyAndContinue();
        },
        this);
}
