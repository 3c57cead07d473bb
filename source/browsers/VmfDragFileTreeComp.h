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
//
// The listeners hear of a selection change just after the event that made it, so that a
// right click can be told from a left one: the manager loads what the user picks, never what
// a right click or one of the tree's own commands happened to select (the tree is then
// "selecting quietly").
class VmfDragFileTreeComp final : public juce::TreeView,
                                  public juce::DirectoryContentsDisplayComponent,
                                  private juce::Timer,
                                  private juce::AsyncUpdater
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

    // Whether the selection the listeners are hearing of was made by a right click or by the
    // tree itself (a command, a rescan) rather than picked by the user.
    [[nodiscard]] bool isSelectingQuietly() const noexcept { return quietSelections > 0; }
    // Puts back what a rescan took away: open folders, scroll position and selection.
    void restoreOpennessQuietly (const juce::XmlElement& state);
    // Selects a file that the tree shows already (after a rename, the renamed item).
    void selectQuietly (const juce::File& file);

    //=== what the items hand over ==============================================================
    void itemSelectionChanged();
    void itemClicked (const juce::File& file, const juce::MouseEvent& e);
    bool keyPressed (const juce::KeyPress& key) override;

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

    // The root's list is being read again: the items of the old reading go at once, so that
    // none of them (nor their folders' older lists) is taken for the new reading.
    void clearForRescan();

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
    // While one lives, selection changes reach the listeners as quiet ones.
    class QuietSelection
    {
    public:
        explicit QuietSelection (VmfDragFileTreeComp& treeToQuieten);
        ~QuietSelection();
        QuietSelection (const QuietSelection&) = delete;
        QuietSelection& operator= (const QuietSelection&) = delete;

    private:
        VmfDragFileTreeComp& tree;
    };

    void timerCallback() override;
    void handleAsyncUpdate() override;
    [[nodiscard]] VmfFileListTreeItem* findItem (const juce::File& file) const;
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
    int quietSelections = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VmfDragFileTreeComp)
};
