/*
 * Shows one preset store's folder as a file tree and keeps the user's open folders across rescans.
 * The directory list reads on the browser's time-slice thread, which setActive starts and stops.
 * refresh saves the tree's openness state, rescans and starts a polling timer. timerCallback then
 * reopens folders round by round until loading stops, selects a renamed item and calls
 * onRefreshed. overwriteWithCurrent saves through the store and copies the old file's description
 * and picture back into the result; the other callbacks pass the tree's file changes on to the
 * owner.
 */
#include "browsers/PresetBrowser.h"

#include "presets/PresetFile.h"
#include "presets/PresetStore.h"

#include <utility>

namespace
{
constexpr int itemHeight = 17;
constexpr int indent = 12;
constexpr int scrollBarThickness = 8;
constexpr int threadStopTimeoutMs = 2000;
const juce::Colour lightGrey (0xffd3d3d3);
} // namespace

PresetFileFilter::PresetFileFilter()
    : juce::FileFilter ("Preset Filter")
{
}

bool PresetFileFilter::isFileSuitable (const juce::File& file) const { return file.getFileName().endsWith (".preset"); }

bool PresetFileFilter::isDirectorySuitable (const juce::File& file) const { return ! file.hasFileExtension (".data"); }

PresetBrowser::PresetBrowser (PresetStore& storeToUse, PresetTranslatorThudmor* translatorToUse,
                              const juce::String& group, PresetConverter* converter,
                              juce::FileBrowserListener& listenerToUse, juce::KeyListener* keys)
    : store (storeToUse)
    , translator (translatorToUse)
    , presetGroup (group)
    , listener (listenerToUse)
{
    // Both folders and files are listed, but nothing is read until setActive starts the thread the
    // list reads on.
    list.setDirectory (juce::File (store.getRoot()), true, true);

    tree = std::make_unique<VmfDragFileTreeComp> (list, *this, converter);
    tree->setItemHeight (itemHeight);
    tree->setIndentSize (indent);
    tree->getViewport()->setScrollBarThickness (scrollBarThickness);
    tree->setDragDescription ("Preset Tree View");
    tree->setColour (juce::DirectoryContentsDisplayComponent::textColourId, lightGrey);
    tree->addListener (&listener);
    if (keys != nullptr)
        tree->addKeyListener (keys);
    addAndMakeVisible (*tree);
}

PresetBrowser::~PresetBrowser()
{
    // The timer is stopped first so that no timerCallback can reach the tree after it is reset.
    stopTimer();
    tree->removeListener (&listener);
    tree.reset();
    thread.stopThread (threadStopTimeoutMs);
}

void PresetBrowser::setActive (bool shouldBeActive)
{
    // Setting the same state again does nothing, so the thread is never started twice.
    if (active == shouldBeActive)
        return;
    active = shouldBeActive;

    if (active)
    {
        thread.startThread();
        // A refresh asked for while inactive runs now; otherwise a restore that still holds its
        // saved openness resumes polling.
        if (refreshPending)
            refresh();
        else if (savedOpenness != nullptr)
            startTimer (refreshPollMs);
        return;
    }

    // A restore that is under way goes on when the browser is next active.
    stopTimer();
    thread.stopThread (threadStopTimeoutMs);
}

void PresetBrowser::refresh()
{
    // While inactive, the rescan is only flagged, and setActive (true) runs it later.
    if (! active)
    {
        refreshPending = true;
        return;
    }
    refreshPending = false;

    // The openness is taken before the rescan because clearForRescan drops the tree's items;
    // `true` also keeps the scroll position.
    savedOpenness = tree->getOpennessState (true);
    list.refresh();
    tree->clearForRescan();
    startTimer (refreshPollMs);
}

void PresetBrowser::timerCallback()
{
    if (tree->isStillLoading())
        return;

    // Opening a folder starts reading it, so a deep tree comes back one level per round.
    if (savedOpenness != nullptr)
        tree->restoreOpennessQuietly (*savedOpenness);
    // Restoring may have opened folders whose contents are now being read, so polling goes on
    // every 35 ms until a round opens nothing new.
    if (tree->isStillLoading())
        return;

    stopTimer();
    savedOpenness.reset();
    // std::exchange empties the pending selection, so a later refresh does not select the renamed
    // item again.
    if (selectAfterRefresh != juce::File())
        tree->selectQuietly (std::exchange (selectAfterRefresh, {}));
    if (onRefreshed != nullptr)
        onRefreshed();
}

bool PresetBrowser::isFactory() const { return store.getIsFactory(); }

PresetStore& PresetBrowser::prepareStore()
{
    store.setPresetGroup (presetGroup);
    return store;
}

juce::String PresetBrowser::overwriteWithCurrent (const juce::File& preset, PresetConverter* converterToUse)
{
    const auto path = preset.getFullPathName();
    // The old file is read before the save replaces it, because its description and picture are
    // copied back afterwards.
    PresetFile previous (translator);
    previous.read (path);

    auto& target = prepareStore();
    // The store is given the preset's path without its extension.
    target.saveCurrentPreset (
        preset.getParentDirectory().getChildFile (preset.getFileNameWithoutExtension()).getFullPathName(),
        converterToUse);
    if (auto [failed, text] = target.takeError(); failed)
        return text;

    // The description and picture belong to the preset, not to the settings.
    if (PresetFile written (translator); written.read (path))
    {
        written.setBlurb (previous.getBlurb());
        // If the old file has no valid picture, the rewritten file keeps whatever picture the save
        // gave it.
        if (previous.getImage().isValid())
            written.setImage (previous.getImage());
        written.write (path);
    }
    presetRewritten (preset);
    return {};
}

void PresetBrowser::filesWillChange()
{
    if (onFilesWillChange != nullptr)
        onFilesWillChange();
}

void PresetBrowser::presetRewritten (const juce::File& preset)
{
    if (onPresetRewritten != nullptr)
        onPresetRewritten (preset);
}

void PresetBrowser::itemRenamed (const juce::File& from, const juce::File& to)
{
    // The renamed item is reselected only if it was the first selected item.
    if (tree->getSelectedFile (0) == from)
        selectAfterRefresh = to;
    if (onItemRenamed != nullptr)
        onItemRenamed (from, to);
}

void PresetBrowser::resized() { tree->setBounds (getLocalBounds()); }
