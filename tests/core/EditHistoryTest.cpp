/*
 * Tests the processor's undo history, where each step wraps changes made to the parameter store,
 * and undo or redo puts back parameter values, non-parameter data entries and the compatibility
 * mode. The fixture owns a processor and holds references to its store and history. Its edit
 * helper opens a ScopedStep around one change. The tests cover the order of undo and redo, that a
 * new edit drops redoable steps, and that host automation between steps is neither recorded nor
 * undone. They also cover that undo reaches the host as a gesture, that nested steps merge, and
 * the cap on kept steps.
 */
#include "core/EditHistory.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
// What the host hears of the parameters: begin, value and end, by slot.
class HostEars final : public juce::AudioProcessorListener
{
public:
    // Records only the slot, as "value " plus the slot number; the new value is ignored because
    // the test checks only which events came and in what order.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int slot, float) override
    {
        heard.add ("value " + juce::String (slot));
    }
    // Left empty so that heard holds only gesture begins, value changes and gesture ends.
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int slot) override
    {
        heard.add ("begin " + juce::String (slot));
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int slot) override
    {
        heard.add ("end " + juce::String (slot));
    }

    // Events in arrival order, such as "begin 3"; the test joins them with ", " and compares the
    // whole string.
    juce::StringArray heard;
};

// Gives the entry under key as XML text, or an empty string when the store has no entry, so a
// value taken before any edit can be compared later.
juce::String sampleEntryOf (const ProcessorParameterStore& store, const juce::String& key)
{
    const auto entry = store.getNonParameterDataCopy (key);
    return entry != nullptr ? entry->toString() : juce::String();
}

class EditHistoryTest : public testing::Test
{
protected:
    // One edit as the editor makes it: a step around a change of the store.
    void edit (const juce::String& name, const std::function<void()>& change)
    {
        // The step exists before change runs and closes when this helper returns, so everything
        // change does forms one step under name.
        const EditHistory::ScopedStep step (&history, name);
        change();
    }

    // Declared before the two references because members are initialised in declaration order; the
    // references bind to parts of an already constructed processor.
    VellmarkKick7702AudioProcessor processor;
    ProcessorParameterStore& store = processor.getParameterStore();
    EditHistory& history = processor.getEditHistory();
};
} // namespace

TEST_F (EditHistoryTest, UndoAndRedoSetEachStepsValuesEntriesAndModeBackExactly)
{
    // Values from before any edit, which the full chain of undos must bring back.
    const auto decay = store.getValue (Param::bodyDecay);
    const auto start = store.getValue (Param::bodyStart);
    const auto sample = sampleEntryOf (store, "attack_file");
    // A fresh processor has nothing to undo and an empty undo name.
    ASSERT_FALSE (history.canUndo());
    EXPECT_EQ (history.getUndoName(), "");

    edit ("Body Decay", [&] { store.setValue (Param::bodyDecay, 123.456789f); });
    edit ("Sample 1",
          [&]
          {
              juce::XmlElement entry ("attack_file");
              entry.createNewChildElement ("file")->setAttribute ("name", "/nowhere/else.wav");
              store.setNonParameterData (entry);
              // The data entry and bodyStart change inside the same step, so the second undo below
              // restores both at once.
              store.setValue (Param::bodyStart, 777.0f); // one step may change several things
          });
    edit ("Compatibility Mode", [&] { store.setCompatibilityMode (1); });
    edit ("Nothing", [] {}); // a step that changes nothing is not kept
    EXPECT_EQ (history.getUndoName(), "Compatibility Mode");

    ASSERT_TRUE (history.undo());
    // Undoing the mode step restores 2, the mode the store had before the edit.
    EXPECT_EQ (store.getCompatibilityMode(), 2);
    EXPECT_EQ (history.getRedoName(), "Compatibility Mode");
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (sampleEntryOf (store, "attack_file"), sample);
    EXPECT_EQ (store.getValue (Param::bodyStart), start);
    // bodyDecay keeps the first step's exact value: undoing "Sample 1" restores only what that
    // step changed.
    EXPECT_EQ (store.getValue (Param::bodyDecay), 123.456789f);
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (store.getValue (Param::bodyDecay), decay);
    // Three steps were kept, so a fourth undo fails and returns false.
    EXPECT_FALSE (history.undo());

    // Three redos replay the steps oldest first; a fourth finds nothing left.
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE (history.redo());
    EXPECT_FALSE (history.redo());
    EXPECT_EQ (store.getValue (Param::bodyDecay), 123.456789f);
    EXPECT_EQ (store.getValue (Param::bodyStart), 777.0f);
    EXPECT_TRUE (sampleEntryOf (store, "attack_file").contains ("/nowhere/else.wav"));
    EXPECT_EQ (store.getCompatibilityMode(), 1);

    // A new edit after an undo drops what could have been redone.
    ASSERT_TRUE (history.undo());
    // A new step recorded while one step can still be redone.
    edit ("Body Hold", [&] { store.setValue (Param::bodyHold, 99.0f); });
    EXPECT_FALSE (history.canRedo());
}

TEST_F (EditHistoryTest, UndoLeavesWhatTheHostChangedSinceAndTellsTheHostAsGestures)
{
    // The only recorded step.
    edit ("Body Decay", [&] { store.setValue (Param::bodyDecay, 400.0f); });
    // Automation afterwards, outside any step.
    processor.getParameters()[store.getSlotOfParameter (Param::bodyHold)]->setValueNotifyingHost (0.5f);
    const auto automatedHold = store.getValue (Param::bodyHold);

    // The listener is attached only around the undo, so heard holds just what the undo told the
    // host.
    HostEars ears;
    processor.addListener (&ears);
    ASSERT_TRUE (history.undo());
    processor.removeListener (&ears);

    // Undo puts back bodyDecay alone and leaves bodyHold at the automated value.
    EXPECT_EQ (store.getValue (Param::bodyHold), automatedHold);
    const auto slot = juce::String (store.getSlotOfParameter (Param::bodyDecay));
    // Exactly one begin, value and end for bodyDecay's slot, in that order, and nothing for
    // bodyHold.
    EXPECT_EQ (ears.heard.joinIntoString (", "), "begin " + slot + ", value " + slot + ", end " + slot);
    EXPECT_FALSE (history.canUndo()) << "the host's change was not recorded";
}

TEST_F (EditHistoryTest, NestedStepsAreOneStepAndNothingIsTakenBackWhileOneIsOpen)
{
    const auto decay = store.getValue (Param::bodyDecay);
    // An outer step opened by hand; the ScopedStep in edit nests inside it.
    history.beginStep ("Load Preset");
    edit ("Body Decay", [&] { store.setValue (Param::bodyDecay, 500.0f); });
    // A change outside the inner step but inside the outer one still belongs to the outer step.
    store.setValue (Param::bodyHold, 20.0f);
    EXPECT_FALSE (history.undo()) << "a drag still under way";
    history.endStep();

    // The nested steps are kept as one step, named after the outermost.
    EXPECT_EQ (history.getUndoName(), "Load Preset");
    ASSERT_TRUE (history.undo());
    EXPECT_EQ (store.getValue (Param::bodyDecay), decay);
    // Only that single step was recorded.
    EXPECT_FALSE (history.canUndo());

    // An end without a begin (an editor closed mid-drag twice) changes nothing.
    history.endStep();
    // The extra endStep leaves no step open.
    EXPECT_FALSE (history.isInsideStep());
}

TEST_F (EditHistoryTest, KeepsTheLatestTwoHundredSteps)
{
    // Runs stepsKept + 50 edits, setting bodyDecay to 101, 102 and so on up to stepsKept + 150.
    for (int i = 1; i <= EditHistory::stepsKept + 50; ++i)
        edit ("Body Decay", [&] { store.setValue (Param::bodyDecay, (float) (100 + i)); });

    int undone = 0;
    while (history.undo())
        ++undone;
    // Besides matching stepsKept, at least 100 undos must be possible.
    EXPECT_GE (undone, 100);
    EXPECT_EQ (undone, EditHistory::stepsKept);
    // The oldest 50 steps were dropped, so undoing every kept step stops at the value from edit
    // 50: 100 + 50 = 150. For example, with 200 kept, 250 edits run and 200 are undone.
    EXPECT_EQ (store.getValue (Param::bodyDecay), 150.0f);
}
