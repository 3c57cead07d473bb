#pragma once

#include "params/ProcessorParameterStore.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <map>
#include <memory>

namespace juce
{
class AudioProcessor;
}

// The user's edits as steps that can be taken back and done again, kept by the processor so
// that they outlive the editor (not the project: nothing of it is saved). A step is what
// changed between its outermost begin and end: parameter values, non-parameter entries
// (samples, preset names) and the compatibility mode. Undo sets exactly those back to their
// values before the step, redo to their values after it; everything else, host automation
// that came later included, stays. The host hears every value undo or redo moves as one
// gesture. Only the editor opens steps, so changes from the host are never recorded.
// Message thread only.
class EditHistory final
{
public:
    // Steps kept before the oldest go.
    static constexpr int stepsKept = 200;

    EditHistory (ProcessorParameterStore& store, juce::AudioProcessor* processor);
    ~EditHistory();

    EditHistory (const EditHistory&) = delete;
    EditHistory& operator= (const EditHistory&) = delete;

    // Steps nest: only the outermost pair records, under the outermost name. A step that
    // changed nothing is not recorded.
    void beginStep (const juce::String& name);
    void endStep();
    [[nodiscard]] bool isInsideStep() const noexcept { return depth > 0; }

    // False when there is nothing to take back or redo, or while a step is open (a knob is
    // still being dragged).
    bool undo();
    bool redo();
    [[nodiscard]] bool canUndo() const;
    [[nodiscard]] bool canRedo() const;
    // The names of the steps undo and redo would act on; empty when there is none.
    [[nodiscard]] juce::String getUndoName() const;
    [[nodiscard]] juce::String getRedoName() const;
    void clear();

    // What a step that changes the entry or parameter `key` is called: the host's name of a
    // parameter, or the control's own words for the switches and samples the host never sees.
    [[nodiscard]] static juce::String describe (const ProcessorParameterStore& store, const juce::String& key);

    // Opens a step for the scope's life.
    class ScopedStep
    {
    public:
        ScopedStep (EditHistory* historyToUse, const juce::String& name)
            : history (historyToUse)
        {
            if (history != nullptr)
                history->beginStep (name);
        }
        ~ScopedStep()
        {
            if (history != nullptr)
                history->endStep();
        }
        ScopedStep (const ScopedStep&) = delete;
        ScopedStep& operator= (const ScopedStep&) = delete;

    private:
        EditHistory* history;
    };

private:
    using DataEntries = std::map<juce::String, std::shared_ptr<const juce::XmlElement>>;

    struct Snapshot
    {
        std::array<float, ProcessorParameterStore::capacity> values{};
        std::shared_ptr<const DataEntries> data;
        int compatibilityMode = 0;
    };

    struct ValueChange
    {
        int parameterNumber;
        float before, after;
    };

    struct DataChange
    {
        juce::String key;
        std::shared_ptr<const juce::XmlElement> before, after;
    };

    struct Change
    {
        std::vector<ValueChange> values;
        std::vector<DataChange> data;
        int compatibilityBefore = 0, compatibilityAfter = 0;

        [[nodiscard]] bool isEmpty() const noexcept
        {
            return values.empty() && data.empty() && compatibilityBefore == compatibilityAfter;
        }
    };

    class Step;

    [[nodiscard]] Snapshot takeSnapshot();
    [[nodiscard]] std::shared_ptr<const DataEntries> readData();
    [[nodiscard]] static Change differences (const Snapshot& before, const Snapshot& after);
    // Sets the step's values, entries and mode to their side `before` or after.
    void apply (const Change& change, bool before);

    ProcessorParameterStore& store;
    juce::AudioProcessor* processor;
    juce::UndoManager manager{ stepsKept, stepsKept };

    int depth = 0;
    bool applying = false;
    juce::String openName;
    Snapshot openSnapshot;

    // The entries as last read: copied again only when the store says they changed, so that a
    // knob's step does not copy embedded samples.
    std::shared_ptr<const DataEntries> dataRead;
    std::uint64_t dataReadAt = 0;
    bool dataReadOnce = false;
};
