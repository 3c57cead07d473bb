#include "core/EditHistory.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "support/Folders.h"

#include "EmbeddedSample.h"

#include <benchmark/benchmark.h>

namespace
{
// A producer's own sample on a layer, embedded as the sample browser sends it.
void embedSample (ProcessorParameterStore& store, const juce::String& key, juce::int64 seed)
{
    auto entry = embeddedSampleEntry (key, seed, 48000.0);
    entry.createNewChildElement ("file")->setAttribute ("name", "/home/producer/Samples/" + key + ".wav");
    store.setNonParameterData (entry);
}
} // namespace

// Undoing a factory preset loaded over a sound with the producer's own samples on both layers:
// every value and both sample entries go back (the samples themselves load on the loader
// thread afterwards). Each iteration times the undo; the redo that sets up the next is not
// timed.
static void UndoPresetLoad (benchmark::State& state)
{
    setFactoryFolderOverride (juce::File (THUDMOR_FACTORY_DIR));
    VellmarkKick7702AudioProcessor processor;
    auto& store = processor.getParameterStore();
    auto& history = processor.getEditHistory();
    embedSample (store, "attack_file", 1);
    embedSample (store, "attack2_file", 2);
    {
        const EditHistory::ScopedStep step (&history, "Load Preset");
        processor.getPresetStore ("main", true)
            .load (
                getFactoryFolder().getChildFile ("Presets/main/Techno.preset/Minimal Click.preset").getFullPathName());
    }
    if (! history.canUndo())
    {
        state.SkipWithError ("the preset did not load");
        return;
    }

    for (auto _ : state)
    {
        history.undo();
        state.PauseTiming();
        history.redo();
        state.ResumeTiming();
    }
}
BENCHMARK (UndoPresetLoad)->Unit (benchmark::kMillisecond);
