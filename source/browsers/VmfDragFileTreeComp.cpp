/*
 * A file tree for one preset browser. It reports a selection only once it knows which mouse button
 * made it, it can select a file that the directory scan has not listed yet, and it moves or copies
 * preset files dropped onto its folders. Selection notices are sent asynchronously. A
 * QuietSelection raises the quietSelections count while it lives, and when it ends it sends any
 * notice still waiting. Moves and copies ask before overwriting a file, and they tell the owning
 * browser before and after the files change.
 */
#include "browsers/VmfDragFileTreeComp.h"

#include "browsers/PresetBrowser.h"
#include "browsers/PresetFileOperations.h"
#include "browsers/VmfFileListTreeItem.h"
#include "support/PluginLogs.h"
#include "xmlgui/UserQuestions.h"

namespace
{
// Counting the first attempt made at once in setSelectedFile, a file gets 499 attempts in all, 498
// of them 10 ms apart. That gives the scan about five seconds to reach it.
constexpr int selectionRetryMs = 10;
constexpr int selectionRetries = 499;

// Searches depth first from item for the tree item whose file equals file. Returns null when there
// is no match or item is null.
VmfFileListTreeItem* findItemOf (juce::TreeViewItem* item, const juce::File& file)
{
    if (auto* fileItem = dynamic_cast<VmfFileListTreeItem*> (item); fileItem != nullptr && fileItem->file == file)
        return fileItem;
    for (int i = 0; item != nullptr && i < item->getNumSubItems(); ++i)
        if (auto* found = findItemOf (item->getSubItem (i), file))
            return found;
    return nullptr;
}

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
    // The root folder itself gets no row; its contents are the top rows.
    setRootItemVisible (false);
    rebuildRootItem();
    // Right clicks below the last item reach the tree through this.
    addMouseListener (this, true);
}

VmfDragFileTreeComp::~VmfDragFileTreeComp()
{
    removeMouseListener (this);
    // The tree lets go of the root item before the item is destroyed, so it never holds a dangling
    // root.
    setRootItem (nullptr);
    rootItem.reset();
}

void VmfDragFileTreeComp::rebuildRootItem()
{
    // Detaching first means the TreeView no longer points at the old item when the assignment
    // below destroys it.
    setRootItem (nullptr);
    rootItem = std::make_unique<VmfFileListTreeItem> (*this, nullptr, 0, directoryContentsList.getDirectory());
    // false: the item does not take ownership of the list, which this component only refers to.
    rootItem->setChildList (&directoryContentsList, false);
    setRootItem (rootItem.get());
}

//=== selection ===============================================================================
int VmfDragFileTreeComp::getNumSelectedFiles() const { return getNumSelectedItems(); }

juce::File VmfDragFileTreeComp::getSelectedFile (int index) const
{
    // A selected row that is not a file item gives an empty File.
    if (const auto* item = dynamic_cast<const VmfFileListTreeItem*> (getSelectedItem (index)))
        return item->file;
    return {};
}

void VmfDragFileTreeComp::deselectAllFiles() { clearSelectedItems(); }

void VmfDragFileTreeComp::scrollToTop() { getViewport()->getVerticalScrollBar().setCurrentRangeStart (0); }

void VmfDragFileTreeComp::setSelectedFile (const juce::File& file)
{
    // Restarting drops any older pending file and its count. The first attempt runs at once, so a
    // file already listed is selected without waiting for the timer.
    stopTimer();
    clearSelectedItems();
    pendingSelection = file;
    pendingSelectionTries = 0;
    timerCallback();
}

void VmfDragFileTreeComp::timerCallback()
{
    // With no root item there is nothing to wait for, so the attempt counts as done.
    const bool done = rootItem == nullptr || rootItem->selectFile (pendingSelection);
    // Stops after a success or after the last attempt, then sends any selection notice still
    // waiting.
    if (done || ++pendingSelectionTries >= selectionRetries)
    {
        stopTimer();
        pendingSelection = juce::File();
        handleUpdateNowIfNeeded();
    }
    else if (! isTimerRunning())
    {
        // The timer starts only once; later failures leave it running so it fires again.
        startTimer (selectionRetryMs);
    }
}

//=== selection notices =======================================================================
VmfDragFileTreeComp::QuietSelection::QuietSelection (VmfDragFileTreeComp& treeToQuieten)
    : tree (treeToQuieten)
{
    ++tree.quietSelections;
}

VmfDragFileTreeComp::QuietSelection::~QuietSelection()
{
    // The waiting notice is sent before the count drops, so it goes out while this section still
    // counts as quiet. The count lets quiet sections nest.
    tree.handleUpdateNowIfNeeded();
    --tree.quietSelections;
}

void VmfDragFileTreeComp::itemSelectionChanged()
{
    // The tree selects the row under the mouse before it says which button was pressed, so
    // the notice waits until the click has been seen (itemClicked) or the event is over.
    triggerAsyncUpdate();
}

void VmfDragFileTreeComp::handleAsyncUpdate() { sendSelectionChangeMessage(); }

void VmfDragFileTreeComp::itemClicked (const juce::File& file, const juce::MouseEvent& e)
{
    // A plain click sends the delayed selection notice first, so listeners see the new selection
    // before they hear of the click.
    if (! e.mods.isPopupMenu())
    {
        handleUpdateNowIfNeeded();
        sendMouseClickMessage (file, e);
        return;
    }

    // For a right click, any waiting selection notice goes out only when quiet ends at the close
    // of this method, after the menu call and the click message.
    const QuietSelection quiet (*this);
    showContextMenu (file);
    sendMouseClickMessage (file, e);
}

bool VmfDragFileTreeComp::keyPressed (const juce::KeyPress& key)
{
    // Keyboard moves of the selection are reported at once instead of on a later message.
    const auto used = juce::TreeView::keyPressed (key);
    handleUpdateNowIfNeeded();
    return used;
}

void VmfDragFileTreeComp::restoreOpennessQuietly (const juce::XmlElement& state)
{
    const QuietSelection quiet (*this);
    // true also restores the stored selection; the section's end sends that change in one notice.
    restoreOpennessState (state, true);
}

void VmfDragFileTreeComp::selectQuietly (const juce::File& file)
{
    const QuietSelection quiet (*this);
    if (auto* item = findItem (file))
    {
        // Selects this item alone and scrolls it into view; a file with no item is ignored.
        item->setSelected (true, true);
        scrollToKeepItemVisible (item);
    }
}

VmfFileListTreeItem* VmfDragFileTreeComp::findItem (const juce::File& file) const
{
    return findItemOf (rootItem.get(), file);
}

//=== settings ================================================================================
void VmfDragFileTreeComp::setItemHeight (int newHeight)
{
    // An unchanged height returns early; otherwise treeHasChanged makes the tree lay out its rows
    // again.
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
    // Only items strictly below the root of a user tree qualify. Both the item and its parent
    // folder must be writable, because moving or renaming also changes that folder.
    return ! isFactoryTree() && item != getRootFolder() && item.isAChildOf (getRootFolder()) && item.hasWriteAccess()
           && item.getParentDirectory().hasWriteAccess();
}

bool VmfDragFileTreeComp::canWriteInto (const juce::File& folder) const
{
    return ! isFactoryTree() && folder.hasWriteAccess();
}

void VmfDragFileTreeComp::clearForRescan()
{
    if (rootItem != nullptr)
        rootItem->clearSubItems();
}

bool VmfDragFileTreeComp::isStillLoading() const
{
    // Loading is reported while either the directory scan or a tree item's own loading is still
    // under way.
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
    // The hidden root is reopened; a closed root would show no rows at all.
    rootItem->setOpen (true);
}

void VmfDragFileTreeComp::showError (const juce::String& text)
{
    UserQuestions::get().tell (juce::MessageBoxIconType::WarningIcon, "Error", text, this);
}

void VmfDragFileTreeComp::filesWillChange() { browser.filesWillChange(); }

void VmfDragFileTreeComp::filesChanged() { browser.refresh(); }

//=== drag and drop ===========================================================================
bool VmfDragFileTreeComp::arePresetFiles (const juce::StringArray& files)
{
    // Tests the extension only, case-sensitively; an empty list counts as all presets.
    for (const auto& file : files)
        if (! file.endsWith (".preset"))
            return false;
    return true;
}

void VmfDragFileTreeComp::moveDraggedItem (const juce::DragAndDropTarget::SourceDetails& details,
                                           const juce::File& targetFolder)
{
    // Only drags from another tree of this type are moved, and the item moved is that tree's first
    // selected file.
    auto* source = dynamic_cast<VmfDragFileTreeComp*> (details.sourceComponent.get());
    if (source == nullptr)
        return;

    const auto item = source->getSelectedFile (0);
    if (item == juce::File())
        return;
    // Checked first, so a folder is never moved into its own subtree.
    if (targetFolder == item || targetFolder.isAChildOf (item))
    {
        showError ("Cannot move a folder into itself or one of its children.");
        return;
    }

    const auto destination = targetFolder.getChildFile (item.getFileName());
    // Dropping an item onto the folder it is already in does nothing.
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
    // A folder at the destination is never replaced; an existing file is replaced only after the
    // user agrees.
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

    // The answer arrives later, so the callback checks that the tree still exists; answer 0 is OK.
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
    // The browser is told before and after the move, even when the move fails.
    filesWillChange();
    if (const auto outcome = PresetFileOperations::moveIntoFolder (item, targetFolder); ! outcome.ok)
        showError (outcome.error);
    filesChanged();
}

void VmfDragFileTreeComp::dropFiles (const juce::StringArray& files, const juce::File& targetFolder)
{
    // Only the first dropped path is logged.
    logDebug ("filesDropped", files.isEmpty() ? juce::String() : files[0]);
    dropNextFile (files, 0, targetFolder);
}

void VmfDragFileTreeComp::dropNextFile (juce::StringArray files, int index, juce::File targetFolder)
{
    // Copies one file per call and then calls itself for the next. After the last file the browser
    // is refreshed. A read-only or folder destination, or Cancel, stops the chain there, and the
    // remaining files are not copied.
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
    // Captures copies of the list, index and target, so the chain can go on after a dialog closes.
    // A failed copy is reported and the chain still moves to the next file.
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
