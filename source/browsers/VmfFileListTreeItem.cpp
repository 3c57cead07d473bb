/*
 * Each item stands for one file. Its size, time and folder flag are read from the parent's
 * directory list at the item's index. When a folder is opened for the first time it makes its own
 * list, using the parent's filter and thread, listens to it, and rebuilds its sub-items each time
 * the list broadcasts a change. The root item is instead handed the tree's list through
 * setChildList without owning it. selectFile and isStillLoading walk down the open branches and
 * report reading that has not finished, so a caller can try again later. Clicks, selection
 * changes, drags and drops are all passed on to the owning VmfDragFileTreeComp.
 */
#include "browsers/VmfFileListTreeItem.h"

#include "browsers/VmfDragFileTreeComp.h"

VmfFileListTreeItem::VmfFileListTreeItem (VmfDragFileTreeComp& ownerTree, juce::DirectoryContentsList* list, int index,
                                          const juce::File& itemFile)
    : file (itemFile)
    , owner (ownerTree)
    , parentList (list)
    , indexInList (index)
{
    // With no list, as for the root, or no entry at that index, the texts stay empty and isFolder
    // keeps its default of true.
    if (juce::DirectoryContentsList::FileInfo info; list != nullptr && list->getFileInfo (index, info))
    {
        sizeText = juce::File::descriptionOfSizeInBytes (info.fileSize);
        // The format gives the day, the abbreviated month, a two-digit year and the time on a
        // 24-hour clock.
        timeText = info.modificationTime.formatted ("%d %b '%y %H:%M");
        isFolder = info.isDirectory;
    }

    // Icons are only ever found, never made: something else may have put one in the cache.
    icon = juce::ImageCache::getFromHashCode ((file.getFullPathName() + "_iconCacheSalt").hashCode());
}

VmfFileListTreeItem::~VmfFileListTreeItem()
{
    // Children hold this item's list as their parentList, so they are removed before the list is
    // released.
    clearSubItems();
    setChildList (nullptr, false);
}

void VmfFileListTreeItem::setChildList (juce::DirectoryContentsList* list, bool owned)
{
    // The item stops listening to the old list before replacing it. OptionalScopedPointer::set
    // deletes the old list only if it was owned.
    if (childList != nullptr)
        childList->removeChangeListener (this);
    childList.set (list, owned);
    if (list != nullptr)
        list->addChangeListener (this);
}

void VmfFileListTreeItem::itemOpennessChanged (bool isNowOpen)
{
    if (! isNowOpen)
        return;

    // Sub-items are thrown away and built again on every opening. isFolder is read from the disk
    // again, since the file may have changed since the item was made.
    clearSubItems();
    isFolder = file.isDirectory();
    if (! isFolder)
        return;

    // A list is created only the first time the folder opens and is kept when the folder closes.
    // The root item has no parentList, so it never creates a list here and relies on setChildList.
    if (childList == nullptr && parentList != nullptr)
    {
        auto* list = new juce::DirectoryContentsList (parentList->getFilter(), parentList->getTimeSliceThread());
        list->setDirectory (file, parentList->isFindingDirectories(), parentList->isFindingFiles());
        setChildList (list, true);
    }
    rebuildChildren();
}

void VmfFileListTreeItem::changeListenerCallback (juce::ChangeBroadcaster*) { rebuildChildren(); }

void VmfFileListTreeItem::rebuildChildren()
{
    // Rebuilt items keep their selection: a change notice can arrive after a selection was
    // made in children already built from the finished list.
    juce::Array<juce::File> selected;
    // Selections are remembered by file, not by pointer, because clearSubItems deletes the old
    // items.
    for (int i = 0; i < getNumSubItems(); ++i)
        if (const auto* child = dynamic_cast<const VmfFileListTreeItem*> (getSubItem (i));
            child != nullptr && child->isSelected())
            selected.add (child->file);

    clearSubItems();
    // A closed folder keeps no sub-items; they are built again when it opens.
    if (! isOpen() || childList == nullptr)
        return;

    for (int i = 0; i < childList->getNumFiles(); ++i)
    {
        auto* child = new VmfFileListTreeItem (owner, childList.get(), i, childList->getFile (i));
        addSubItem (child);
        if (selected.contains (child->file))
            child->setSelected (true, false);
    }
}

bool VmfFileListTreeItem::isStillLoading() const
{
    if (childList != nullptr && childList->isStillLoading())
        return true;
    if (! isOpen())
        return false;
    // A list that has finished still has to rebuild the children when its notice arrives.
    if (childList != nullptr && getNumSubItems() != childList->getNumFiles())
        return true;
    for (int i = 0; i < getNumSubItems(); ++i)
        if (const auto* child = dynamic_cast<const VmfFileListTreeItem*> (getSubItem (i));
            child != nullptr && child->isStillLoading())
            return true;
    return false;
}

bool VmfFileListTreeItem::selectFile (const juce::File& target)
{
    if (file == target)
    {
        setSelected (true, true);
        return true;
    }
    if (! target.isAChildOf (file))
        return true; // not on this branch: nothing to wait for

    // Opening the folder calls itemOpennessChanged, which may create the list and start reading
    // it; false tells the caller to try again.
    setOpen (true);
    if (childList != nullptr && childList->isStillLoading())
        return false;
    // The list may have finished before its change notice has rebuilt the children.
    if (childList != nullptr && getNumSubItems() != childList->getNumFiles())
        rebuildChildren();

    for (int i = 0; i < getNumSubItems(); ++i)
        if (auto* child = dynamic_cast<VmfFileListTreeItem*> (getSubItem (i)))
            if (child->file == target || target.isAChildOf (child->file))
                return child->selectFile (target);
    // A target that is not among the children, for instance because it was filtered out or
    // deleted, also returns true, so the caller stops waiting for it.
    return true;
}

int VmfFileListTreeItem::getItemHeight() const { return owner.getItemHeight(); }

void VmfFileListTreeItem::paintItem (juce::Graphics& g, int width, int height)
{
    owner.getLookAndFeel().drawFileBrowserRow (g, width, height, file, file.getFileName(), &icon, sizeText, timeText,
                                               isFolder, isSelected(), indexInList, owner);
}

void VmfFileListTreeItem::itemClicked (const juce::MouseEvent& e) { owner.itemClicked (file, e); }

void VmfFileListTreeItem::itemDoubleClicked (const juce::MouseEvent& e)
{
    juce::TreeViewItem::itemDoubleClicked (e);
    // The base class handles the double click first, and then the owner passes the file on to its
    // listeners.
    owner.sendDoubleClickMessage (file);
}

void VmfFileListTreeItem::itemSelectionChanged (bool) { owner.itemSelectionChanged(); }

juce::var VmfFileListTreeItem::getDragSourceDescription() { return owner.getDragDescription(); }

bool VmfFileListTreeItem::isInterestedInFileDrag (const juce::StringArray& files)
{
    return VmfDragFileTreeComp::arePresetFiles (files);
}

// A file dropped onto a preset goes into that preset's folder. Dragged items, however, are
// accepted only by folders (see isInterestedInDragSource).
juce::File VmfFileListTreeItem::dropFolder() const { return isFolder ? file : file.getParentDirectory(); }

void VmfFileListTreeItem::filesDropped (const juce::StringArray& files, int) { owner.dropFiles (files, dropFolder()); }

bool VmfFileListTreeItem::isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails&) { return isFolder; }

void VmfFileListTreeItem::itemDropped (const juce::DragAndDropTarget::SourceDetails& details, int)
{
    owner.moveDraggedItem (details, file);
}
