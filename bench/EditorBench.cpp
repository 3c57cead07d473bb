#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "editor/VellmarkKick7702AudioProcessorEditor.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
std::unique_ptr<juce::AudioProcessorEditor> makeEditor (VellmarkKick7702AudioProcessor& processor)
{
    return std::unique_ptr<juce::AudioProcessorEditor> (processor.createEditor());
}
} // namespace

// Opening the editor: the whole interface built from the document, bound and restored.
static void EditorBuild (benchmark::State& state)
{
    VellmarkKick7702AudioProcessor processor;
    for (auto _ : state)
    {
        auto editor = makeEditor (processor);
        benchmark::DoNotOptimize (editor.get());
    }
    state.SetLabel ("open and close");
}
BENCHMARK (EditorBuild)->Unit (benchmark::kMillisecond);

// One 50 ms poll of an open, idle editor: 41 parameters and three live values.
static void EditorPoll (benchmark::State& state)
{
    VellmarkKick7702AudioProcessor processor;
    auto editor = makeEditor (processor);
    auto& core = dynamic_cast<VellmarkKick7702AudioProcessorEditor&> (*editor).getPluginEditor();
    core.timerCallback();
    for (auto _ : state)
        core.timerCallback();
}
BENCHMARK (EditorPoll)->Unit (benchmark::kMicrosecond);

// A poll while the host automates one knob and a kick plays: values change on every tick.
static void EditorPollWhileAutomated (benchmark::State& state)
{
    VellmarkKick7702AudioProcessor processor;
    auto editor = makeEditor (processor);
    auto& core = dynamic_cast<VellmarkKick7702AudioProcessorEditor&> (*editor).getPluginEditor();
    auto* knob = processor.getParameters()[7];
    float value = 0.0f;
    for (auto _ : state)
    {
        value = value > 0.9f ? 0.0f : value + 0.01f;
        knob->setValue (value);
        processor.getParameterStore().outputLevel = value;
        processor.getParameterStore().noteTriggered = true;
        core.timerCallback();
    }
}
BENCHMARK (EditorPollWhileAutomated)->Unit (benchmark::kMicrosecond);

#ifdef THUDMOR_HOSTED_BENCH
// The first open in a fresh process, as a user opens the plug-in in a DAW just started: the
// built VST3 loaded through JUCE's hosting in a new process, which times the open from the
// host's createEditor request until the editor's first complete paint is on the screen. Each iteration is one new
// process; the figure is the open alone (the process's start, the display and the plug-in's loading are not counted).
static void EditorFirstOpenInFreshHost (benchmark::State& state)
{
    if (! juce::File (THUDMOR_HOSTED_BENCH).existsAsFile())
    {
        state.SkipWithError ("build thudmor_hosted_bench first");
        return;
    }
    for (auto _ : state)
    {
        juce::ChildProcess child;
        if (! child.start (juce::StringArray{ THUDMOR_HOSTED_BENCH, "--open-editor" }))
        {
            state.SkipWithError ("the hosted benchmark does not start");
            return;
        }
        const auto output = child.readAllProcessOutput();
        const auto words = juce::StringArray::fromTokens (output, false);
        const auto at = words.indexOf ("open_ms");
        if (child.getExitCode() != 0 || at < 0)
        {
            state.SkipWithError (output.toRawUTF8());
            return;
        }
        state.SetIterationTime (words[at + 1].getDoubleValue() / 1000.0);
        state.counters["create_ms"] = words[words.indexOf ("create_ms") + 1].getDoubleValue();
    }
}
BENCHMARK (EditorFirstOpenInFreshHost)
    ->Unit (benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations (1)
    ->Repetitions (7)
    ->ReportAggregatesOnly (true);
#endif
