#pragma once

#include "browsers/PresetBrowser.h"
#include "browsers/PresetFolderRig.h"
#include "browsers/VmfFileListTreeItem.h"
#include "common/GuiTestSupport.h"
#include "presets/PresetStore.h"
#include "xmlgui/LookAndFeelVM.h"

#include <gtest/gtest.h>

// What a preset tree tells its listener.
class BrowserRecorder final : public juce::FileBrowserListener
{
public:
    void selectionChanged() override { ++selectionChanges; }
    void fileClicked (const juce::File& file, const juce::MouseEvent&) override { clicked.add (file.getFileName()); }
    void fileDoubleClicked (const juce::File& file) override { doubleClicked.add (file.getFileName()); }
    void browserRootChanged (const juce::File&) override {}

    int selectionChanges = 0;
    juce::StringArray clicked, doubleClicked;
};

// Waits until the tree has read every folder it shows and has applied what it read.
inline bool waitForTree (PresetBrowser& browser)
{
    const auto settled =
        runMessageLoopUntil ([&] { return ! browser.getTree().isStillLoading() && ! browser.isRefreshing(); });
    runMessageLoopFor (20); // the lists' last change notices
    return settled;
}

// The item of a file in the tree, or null when the tree does not show it (yet).
inline VmfFileListTreeItem* findItem (juce::TreeViewItem* item, const juce::File& file)
{
    if (item == nullptr)
        return nullptr;
    if (auto* fileItem = dynamic_cast<VmfFileListTreeItem*> (item); fileItem != nullptr && fileItem->file == file)
        return fileItem;
    for (int i = 0; i < item->getNumSubItems(); ++i)
        if (auto* found = findItem (item->getSubItem (i), file))
            return found;
    return nullptr;
}

// The rows the tree shows, indented two spaces per level, folders ending in "/".
inline juce::StringArray shownRows (VmfDragFileTreeComp& tree)
{
    juce::StringArray rows;
    const std::function<void (juce::TreeViewItem&, int)> visit = [&] (juce::TreeViewItem& item, int depth)
    {
        for (int i = 0; i < item.getNumSubItems(); ++i)
        {
            auto* child = dynamic_cast<VmfFileListTreeItem*> (item.getSubItem (i));
            rows.add (juce::String::repeatedString ("  ", depth)
                      + LookAndFeelVM::fileRowDisplayName (child->file.getFileName())
                      + (child->mightContainSubItems() ? "/" : ""));
            if (child->isOpen())
                visit (*child, depth + 1);
        }
    };
    if (auto* root = tree.getRootItem())
        visit (*root, 0);
    return rows;
}

// A user and a factory browser of main presets over temporary folders, active and sized.
class PresetTreeRig
{
public:
    PresetTreeRig()
    {
        for (auto* browser : { &user, &factory })
        {
            browser->setLookAndFeel (&lookAndFeel);
            browser->setSize (200, 400);
            browser->setActive (true);
        }
    }

    ~PresetTreeRig()
    {
        for (auto* browser : { &user, &factory })
            browser->setLookAndFeel (nullptr);
    }

    PresetTreeRig (const PresetTreeRig&) = delete;
    PresetTreeRig& operator= (const PresetTreeRig&) = delete;

    // Rescans both trees and waits for them.
    bool reload()
    {
        user.refresh();
        factory.refresh();
        return waitForTree (user) && waitForTree (factory);
    }

    [[nodiscard]] juce::File userFile (const juce::String& path) const
    {
        return folders.userRoot().getChildFile (path);
    }
    [[nodiscard]] juce::File factoryFile (const juce::String& path) const
    {
        return folders.factoryRoot().getChildFile (path);
    }

    PresetFolderRig folders;
    LookAndFeelVM lookAndFeel;
    PresetStore userStore{ "main", false, nullptr, nullptr };
    PresetStore factoryStore{ "main", true, nullptr, nullptr };
    BrowserRecorder listener;
    PresetBrowser user{ userStore, nullptr, "all", nullptr, listener, nullptr };
    PresetBrowser factory{ factoryStore, nullptr, "all", nullptr, listener, nullptr };
};
