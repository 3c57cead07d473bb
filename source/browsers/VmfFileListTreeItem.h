#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class VmfDragFileTreeComp;

// One preset or folder in a preset tree. A folder reads its own directory list the first
// time it is opened (on the browser's thread) and rebuilds its children whenever the list
// changes. Every item is a drag source; folders accept dragged items and desktop drops.
class VmfFileListTreeItem final : public juce::TreeViewItem, private juce::ChangeListener
{
public:
    // `parentList` is the list the item's file came from (null for the root item).
    VmfFileListTreeItem (VmfDragFileTreeComp& owner, juce::DirectoryContentsList* parentList, int indexInList,
                         const juce::File& file);
    ~VmfFileListTreeItem() override;

    // The root item shows the tree's own list, which it does not own.
    void setChildList (juce::DirectoryContentsList* list, bool owned);
    [[nodiscard]] juce::DirectoryContentsList* getChildList() const noexcept { return childList.get(); }

    // Selects the file if it is this item or below it; false while a folder on the way is
    // still being read.
    bool selectFile (const juce::File& target);

    [[nodiscard]] bool isStillLoading() const;

    bool mightContainSubItems() override { return isFolder; }
    juce::String getUniqueName() const override { return file.getFullPathName(); }
    void itemOpennessChanged (bool isNowOpen) override;
    int getItemHeight() const override;
    void paintItem (juce::Graphics& g, int width, int height) override;
    void itemClicked (const juce::MouseEvent& e) override;
    void itemDoubleClicked (const juce::MouseEvent& e) override;
    void itemSelectionChanged (bool isNowSelected) override;
    juce::var getDragSourceDescription() override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int insertIndex) override;
    bool isInterestedInDragSource (const juce::DragAndDropTarget::SourceDetails& details) override;
    void itemDropped (const juce::DragAndDropTarget::SourceDetails& details, int insertIndex) override;
    juce::String getAccessibilityName() override { return file.getFileName(); }

    const juce::File file;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void rebuildChildren();
    [[nodiscard]] juce::File dropFolder() const;

    VmfDragFileTreeComp& owner;
    juce::DirectoryContentsList* parentList;
    int indexInList;
    juce::OptionalScopedPointer<juce::DirectoryContentsList> childList;
    bool isFolder = true;
    juce::Image icon;
    juce::String sizeText, timeText;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VmfFileListTreeItem)
};
