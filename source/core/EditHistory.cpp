/*
 * Records edits as undo steps by comparing snapshots. beginStep takes a snapshot of every built
 * parameter value, the non-parameter data entries and the compatibility mode. The matching endStep
 * compares a fresh snapshot with it and files the difference with the juce::UndoManager. Nested
 * begin/end pairs count depth so that only the outermost pair records, and nothing is recorded
 * while apply replays a step. Data entries are shared immutable XML copies, reused between
 * snapshots while unchanged, so differences can compare pointers.
 */
#include "core/EditHistory.h"

#include "core/HostValueSync.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
struct KeyName
{
    const char* key;
    const char* name;
};
// The keys without a host name.
constexpr KeyName namesOfUnlistedKeys[]{ { "attack_solo", "Sample 1 Solo" },     { "attack2_solo", "Sample 2 Solo" },
                                         { "attack_file", "Sample 1" },          { "attack2_file", "Sample 2" },
                                         { "body_splitattack", "Split Output" }, { "body_mode", "Body Mode" },
                                         { "tweaks_midikeys", "MIDI Keys" },     { "waveform_drivemode", "Drive Mode" },
                                         { "master_autoplay", "Auto Play" } };
} // namespace

// Holds one Change: redo replays it forward through apply, and undo replays it backward; both
// always report success.
class EditHistory::Step final : public juce::UndoableAction
{
public:
    Step (EditHistory& historyToUse, Change changeToKeep)
        : history (historyToUse)
        , change (std::move (changeToKeep))
    {
    }

    bool perform() override
    {
        // The first time, the step has happened already: the manager only files it.
        if (std::exchange (done, true))
            history.apply (change, false);
        return true;
    }

    bool undo() override
    {
        history.apply (change, true);
        return true;
    }

    // Each step counts as one unit, so the manager's size limit counts steps.
    int getSizeInUnits() override { return 1; }

private:
    EditHistory& history;
    const Change change;
    bool done = false;
};

EditHistory::EditHistory (ProcessorParameterStore& storeToUse, juce::AudioProcessor* processorToTell)
    : store (storeToUse)
    , processor (processorToTell)
{
}

EditHistory::~EditHistory() = default;

//=== recording ================================================================================
void EditHistory::beginStep (const juce::String& name)
{
    // Steps opened while a change is being applied are ignored, and their endSteps are too, which
    // keeps depth balanced.
    if (applying)
        return;
    // Only the outermost beginStep names the step and takes its snapshot; inner calls only raise
    // depth.
    if (depth++ > 0)
        return;
    openName = name;
    openSnapshot = takeSnapshot();
}

void EditHistory::endStep()
{
    // An unmatched endStep at depth 0 does nothing; only the call that brings depth back to 0
    // records.
    if (applying || depth == 0 || --depth > 0)
        return;

    auto change = differences (openSnapshot, takeSnapshot());
    // Releases the open snapshot's share of the data entries.
    openSnapshot.data.reset();
    if (change.isEmpty())
        return;

    // The transaction name becomes the text for getUndoName and getRedoName; perform then calls
    // Step::perform, which only marks the step as done.
    manager.beginNewTransaction (openName);
    manager.perform (new Step (*this, std::move (change)));
}

EditHistory::Snapshot EditHistory::takeSnapshot()
{
    Snapshot snapshot;
    for (int n = 0; n < store.getNumBuiltParameters(); ++n)
        snapshot.values[(size_t) n] = store.getValue (n);
    snapshot.data = readData();
    snapshot.compatibilityMode = store.getCompatibilityMode();
    return snapshot;
}

std::shared_ptr<const EditHistory::DataEntries> EditHistory::readData()
{
    // Counted before the copy: a change during it is read again next time.
    const auto changeCount = store.getDataChangeCount();
    // If nothing has changed since the last read, the previous shared entries come back without a
    // copy.
    if (dataReadOnce && changeCount == dataReadAt)
        return dataRead;

    auto entries = std::make_shared<DataEntries>();
    if (const auto all = store.getAllNonParameterDataCopy())
        for (const auto* entry : all->getChildIterator())
            if (! entry->isTextElement())
                (*entries)[entry->getTagName()] = std::make_shared<const juce::XmlElement> (*entry);

    // An entry that did not change keeps the copy the recorded steps share.
    if (dataRead != nullptr)
        for (auto& [key, element] : *entries)
            if (const auto old = dataRead->find (key);
                old != dataRead->end() && old->second->isEquivalentTo (element.get(), false))
                element = old->second;

    dataRead = std::move (entries);
    dataReadAt = changeCount;
    // This flag lets the first read happen even when the change count equals the dataReadAt value
    // it starts with.
    dataReadOnce = true;
    return dataRead;
}

EditHistory::Change EditHistory::differences (const Snapshot& before, const Snapshot& after)
{
    Change change;
    for (size_t n = 0; n < before.values.size(); ++n)
        if (before.values[n] != after.values[n])
            change.values.push_back ({ (int) n, before.values[n], after.values[n] });

    // Entries are compared only when both snapshots have data and hold different maps. The same
    // map, which readData's cache returns when nothing changed, means no entry changed.
    if (before.data != after.data && before.data != nullptr && after.data != nullptr)
    {
        for (const auto& [key, element] : *after.data)
        {
            const auto old = before.data->find (key);
            const auto oldElement = old != before.data->end() ? old->second : nullptr;
            // Comparing pointers is enough because readData reuses the old pointer for an
            // equivalent entry. An entry that exists only after the edit gets a null before;
            // entries that exist only before it are not recorded.
            if (oldElement != element)
                change.data.push_back ({ key, oldElement, element });
        }
    }

    // Both modes are always kept; apply acts only when they differ.
    change.compatibilityBefore = before.compatibilityMode;
    change.compatibilityAfter = after.compatibilityMode;
    return change;
}

//=== taking back ==============================================================================
bool EditHistory::undo() { return depth == 0 && manager.undo(); }
bool EditHistory::redo() { return depth == 0 && manager.redo(); }
bool EditHistory::canUndo() const { return manager.canUndo(); }
bool EditHistory::canRedo() const { return manager.canRedo(); }
// Empty when there is nothing to undo.
juce::String EditHistory::getUndoName() const { return canUndo() ? manager.getUndoDescription() : juce::String(); }
juce::String EditHistory::getRedoName() const { return canRedo() ? manager.getRedoDescription() : juce::String(); }
void EditHistory::clear() { manager.clearUndoHistory(); }

juce::String EditHistory::describe (const ProcessorParameterStore& store, const juce::String& key)
{
    // A key that names a parameter with a slot gets the host's parameter name. Otherwise the name
    // comes from the fixed table, and failing both, it is the key itself.
    if (const auto slot = store.getSlotOfParameter (store.getParameterNumber (key)); slot >= 0)
        return store.getParameterName (slot);
    for (const auto& [unlisted, name] : namesOfUnlistedKeys)
        if (key == unlisted)
            return name;
    return key;
}

void EditHistory::apply (const Change& change, bool before)
{
    // applying stays set for the whole replay, so the store changes made here are not recorded as
    // new steps; it is restored on every return.
    const juce::ScopedValueSetter<bool> quiet (applying, true);
    HostValueSync host (processor);

    // The mode first: it sets the ranges that the host's positions of the values depend on.
    if (const auto mode = before ? change.compatibilityBefore : change.compatibilityAfter;
        change.compatibilityBefore != change.compatibilityAfter)
    {
        store.setCompatibilityMode (mode);
        if (auto* translator = store.getTranslator())
        {
            translator->applyCompatibilityMode (mode, store);
            // The store is marked as being in the latest mode only when the translator says so.
            store.isLatestCompatibilityMode = mode == translator->getLatestCompatibilityMode();
        }
    }

    for (const auto& value : change.values)
        store.setValue (value.parameterNumber, before ? value.before : value.after);

    bool entriesSet = false;
    for (const auto& entry : change.data)
    {
        // An entry the step added has nothing to go back to: like a state without it, the
        // layer keeps what it plays.
        if (const auto& element = before ? entry.before : entry.after)
        {
            store.setNonParameterData (*element);
            entriesSet = true;
        }
    }
    // These flags are raised only when at least one entry was written.
    if (entriesSet)
    {
        // The editor shows the entries again as after a restored state.
        store.stateDataReplaced = true;
        store.stateApplied = true;
    }

    // Called last, once the mode, values and entries are all in place.
    host.tellHost();
}
