#pragma once

#include "browsers/VmfDragFileTreeComp.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class PresetConverter;
class PresetStore;
class PresetTranslatorThudmor;

// What a preset tree shows: presets (".preset" files) and every folder but the old ".data"
// companions. Extensions are matched ignoring letter case, as the menus' listings match them.
class PresetFileFilter final : public juce::FileFilter
{
public:
    PresetFileFilter();
    bool isFileSuitable (const juce::File& file) const override;
    bool isDirectorySuitable (const juce::File& file) const override;
};

// One preset store's folder as a tree in the preset manager, read on its own "Directory
// Thread". The thread only runs while the browser is active (its manager is showing), so a
// closed manager costs nothing; a refresh asked for meanwhile waits for the next activation.
// The browser is the drag-and-drop container of its tree's moves.
class PresetBrowser final : public juce::Component, public juce::DragAndDropContainer, private juce::Timer
{
public:
    static constexpr int refreshPollMs = 35;

    // `presetGroup` is the group the store saves for this browser's manager.
    PresetBrowser (PresetStore& store, PresetTranslatorThudmor* translator, const juce::String& presetGroup,
                   PresetConverter* converter, juce::FileBrowserListener& listener, juce::KeyListener* keys);
    ~PresetBrowser() override;

    void setActive (bool shouldBeActive);
    [[nodiscard]] bool isActive() const noexcept { return active; }

    // Rescans the folder, keeping the folders the user had open, the selection and the scroll
    // position.
    void refresh();
    [[nodiscard]] bool isRefreshing() const { return isTimerRunning() || refreshPending; }

    [[nodiscard]] bool isFactory() const;
    // The store, set up to save and load for this browser's manager.
    PresetStore& prepareStore();
    [[nodiscard]] PresetTranslatorThudmor* getTranslator() const noexcept { return translator; }

    // Saves the current settings over a preset file, keeping its description and picture.
    // Returns the store's error, empty on success.
    juce::String overwriteWithCurrent (const juce::File& preset, PresetConverter* converterToUse);

    // Called before the tree moves, renames or removes files, and after it rewrote one in
    // place: the manager must not keep writing to a preset that moved, nor show stale text.
    std::function<void()> onFilesWillChange;
    std::function<void (const juce::File&)> onPresetRewritten;
    std::function<void()> onRefreshed;
    void filesWillChange();
    void presetRewritten (const juce::File& preset);

    // A preset or folder was renamed: whoever keeps its old path hears of the new one, and
    // the renamed item is selected once the rescan that follows shows it.
    std::function<void (const juce::File& from, const juce::File& to)> onItemRenamed;
    void itemRenamed (const juce::File& from, const juce::File& to);

    [[nodiscard]] VmfDragFileTreeComp& getTree() noexcept { return *tree; }
    [[nodiscard]] juce::DirectoryContentsList& getList() noexcept { return list; }
    [[nodiscard]] juce::TimeSliceThread& getThread() noexcept { return thread; }

    void resized() override;

private:
    void timerCallback() override;

    juce::TimeSliceThread thread{ "Directory Thread" };
    PresetFileFilter filter;
    PresetStore& store;
    PresetTranslatorThudmor* translator;
    juce::String presetGroup;
    juce::FileBrowserListener& listener;
    juce::DirectoryContentsList list{ &filter, thread };
    std::unique_ptr<VmfDragFileTreeComp> tree;
    std::unique_ptr<juce::XmlElement> savedOpenness;
    juce::File selectAfterRefresh;
    bool active = false;
    bool refreshPending = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetBrowser)
};
