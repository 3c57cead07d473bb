#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PresetBrowser;
class PresetConverter;
class VmfFileListTreeItem;

// The tree of one preset folder in the preset manager: folders and presets as the directory
// list finds them, with the commands that organise them. Dragging an item onto a folder moves
// it there, ".preset" files dropped from the desktop are copied in, and the context menu
// renames, creates folders, moves to the trash, reveals in the file manager, overwrites a
// preset with the current settings and starts the add-on pack builder. The factory tree is
// read-only whatever the file permissions say: its commands only look.
class VmfDragFileTreeComp final : public juce::TreeView,
                                  public juce::DirectoryContentsDisplayComponent,
                                  private juce::Timer
{
public:
    enum MenuItem
    {
        renameItem = 1,
        newFolderItem = 2,
        moveToTrashItem = 3,
        expandAllItem = 4,
        collapseAllItem = 5,
        revealItem = 6,
        refreshItem = 7,
        buildPackItem = 8,
        overwriteItem = 9
    };

    VmfDragFileTreeComp (juce::DirectoryContentsList& list, PresetBrowser& browser, PresetConverter* converter);
    ~VmfDragFileTreeComp() override;

    //=== the selection, as juce::FileTreeComponent has it =====================================
    int getNumSelectedFiles() const override;
    juce::File getSelectedFile (int index = 0) const override;
    void deselectAllFiles() override;
    void scrollToTop() override;
    // Opens the folders down to the file and selects it, waiting for folders still being read.
    void setSelectedFile (const juce::File& file) override;

    //=== settings ==============================================================================
    void setItemHeight (int newHeight);
    [[nodiscard]] int getItemHeight() const noexcept { return itemHeight; }
    void setDragDescription (const juce::String& description) { dragDescription = description; }
    [[nodiscard]] const juce::String& getDragDescription() const noexcept { return dragDescription; }
    void setEnablePackBuilder (bool shouldEnable) noexcept { enablePackBuilder = shouldEnable; }
    [[nodiscard]] bool isPackBuilderEnabled() const noexcept { return enablePackBuilder; }

    [[nodiscard]] PresetBrowser& getBrowser() const noexcept { return browser; }
    [[nodiscard]] juce::File getRootFolder() const;
    [[nodiscard]] bool isFactoryTree() const;

    // Whether the tree's commands may change this item: never in the factory tree, never the
    // tree's own root, and only with write access.
    [[nodiscard]] bool canModify (const juce::File& item) const;
    // Whether presets may be put into this folder.
    [[nodiscard]] bool canWriteInto (const juce::File& folder) const;

    // Whether the list of the root or of any open folder is still being read.
    [[nodiscard]] bool isStillLoading() const;

    void expandAll();
    void collapseAll();

    //=== the context menu ======================================================================
    [[nodiscard]] juce::PopupMenu createContextMenu (const juce::File& item) const;
    // Shows the menu at the mouse; the pick arrives in handleMenuPick.
    void showContextMenu (const juce::File& item);
    void handleMenuPick (int itemId, const juce::File& item);

    //=== drag and drop (the items hand their drops over) =======================================
    // Moves the dragged tree's selected item into `targetFolder`; `target` is the folder's item.
    void moveDraggedItem (const juce::DragAndDropTarget::SourceDetails& details, const juce::File& targetFolder);
    // Copies ".preset" files dropped from the desktop into `targetFolder`.
    void dropFiles (const juce::StringArray& files, const juce::File& targetFolder);
    [[nodiscard]] static bool arePresetFiles (const juce::StringArray& files);

    // A right click below the last item offers the commands for the root folder.
    void mouseDown (const juce::MouseEvent& e) override;

private:
    void timerCallback() override;
    void rebuildRootItem();
    void renameWithPrompt (const juce::File& item);
    void newFolderWithPrompt (const juce::File& item);
    void moveToTrash (const juce::File& item);
    void overwriteWithCurrent (const juce::File& preset);
    void writeOverCurrentPreset (const juce::File& preset);
    void moveConfirmed (const juce::File& item, const juce::File& targetFolder);
    void dropNextFile (juce::StringArray files, int index, juce::File targetFolder);
    void showError (const juce::String& text);
    void filesWillChange();
    void filesChanged();

    PresetBrowser& browser;
    PresetConverter* converter;
    bool enablePackBuilder = false;
    juce::String dragDescription;
    int itemHeight = 22;
    std::unique_ptr<VmfFileListTreeItem> rootItem;

    juce::File pendingSelection;
    int pendingSelectionTries = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VmfDragFileTreeComp)
};
