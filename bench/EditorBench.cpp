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
