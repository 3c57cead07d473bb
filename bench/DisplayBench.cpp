#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "editor/VellmarkKick7702AudioProcessorEditor.h"
#include "params/EditorParameterStore.h"
#include "params/ParameterNumbers.h"
#include "xmlgui/FlexibleMeter.h"
#include "xmlgui/KickFileExport.h"
#include "xmlgui/XmlThumbnail.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace
{
// The shipped editor's waveform display, its refresh driven by the benchmark.
struct OpenDisplay
{
    OpenDisplay()
        : editor (dynamic_cast<VellmarkKick7702AudioProcessorEditor*> (processor.createEditor()))
    {
        auto& store = editor->getPluginEditor().getStore();
        display = dynamic_cast<XmlThumbnail&> (*store.getWrapper ("thumbnail")).getThumbnail();
        display->stopTimer();
        processor.getEngine().loadSamplesNow (KickEngine::displayRender);
        display->timerCallback();
    }

    // Moves the decay a little, as a knob being turned does between two ticks.
    void turnDecay()
    {
        decay = decay > 300.0f ? 100.0f : decay + 1.0f;
        processor.getParameterStore().setValue (Param::bodyDecay, decay);
    }

    VellmarkKick7702AudioProcessor processor;
    std::unique_ptr<VellmarkKick7702AudioProcessorEditor> editor;
    Thumbnail* display = nullptr;
    float decay = 100.0f;
};
} // namespace

// One 100 ms refresh while a knob turns: the offline render of the kick at the zoom's render
// length (8000, 2000, 14000 samples at 14700 Hz) and the thumbnail built from it.
static void DisplayRefreshWhileTurning (benchmark::State& state)
{
    OpenDisplay rig;
    while (rig.display->getZoomIndex() != state.range (0))
        rig.display->nextZoom();
    for (auto _ : state)
    {
        rig.turnDecay();
        rig.display->timerCallback();
    }
    state.SetLabel ("zoom " + std::to_string (state.range (0)));
}
BENCHMARK (DisplayRefreshWhileTurning)->Arg (0)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

// A refresh of an idle editor: nothing changed, nothing is rendered.
static void DisplayRefreshIdle (benchmark::State& state)
{
    OpenDisplay rig;
    for (auto _ : state)
        rig.display->timerCallback();
}
BENCHMARK (DisplayRefreshIdle)->Unit (benchmark::kMicrosecond);

// A refresh while turning after a drag-out of a kick of the given length in milliseconds: the
// processor keeps its render buffer at the longest length asked for, and renders all of it.
static void DisplayRefreshAfterDragOut (benchmark::State& state)
{
    OpenDisplay rig;
    auto& values = rig.processor.getParameterStore();
    values.setValue (Param::bodyAttack, 1.0f);
    values.setValue (Param::bodyHold, 0.0f);
    values.setValue (Param::bodyDecay, (float) state.range (0));
    const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("display-bench");
    folder.createDirectory();
    const auto exported = KickFileExport::write (rig.processor, folder);
    state.SetLabel (exported.file.existsAsFile() ? "after export" : "export failed: " + exported.error.toStdString());
    for (auto _ : state)
    {
        rig.turnDecay();
        rig.display->timerCallback();
    }
    folder.deleteRecursively();
}
BENCHMARK (DisplayRefreshAfterDragOut)->Arg (400)->Arg (2000)->Unit (benchmark::kMicrosecond);

// Painting the waveform display (the 200 x 80 element at zoom 1).
static void DisplayPaint (benchmark::State& state)
{
    OpenDisplay rig;
    juce::Image image (juce::Image::ARGB, 200, 80, true);
    juce::Graphics g (image);
    for (auto _ : state)
        rig.display->paint (g);
}
BENCHMARK (DisplayPaint)->Unit (benchmark::kMicrosecond);

// One frame of the output meter: the ballistics and the paint of the 20 x 124 meter.
static void MeterFrame (benchmark::State& state)
{
    FlexibleMeter meter;
    meter.setSize (20, 124);
    juce::Image image (juce::Image::ARGB, 20, 124, true);
    juce::Graphics g (image);
    int frame = 0;
    for (auto _ : state)
    {
        meter.setLevel (0.8 * std::abs (std::sin (++frame * 0.37)));
        meter.advanceFrame();
        meter.paint (g);
    }
}
BENCHMARK (MeterFrame)->Unit (benchmark::kMicrosecond);

// The meter's paint alone, at a steady level.
static void MeterPaint (benchmark::State& state)
{
    FlexibleMeter meter;
    meter.setSize (20, 124);
    meter.setLevel (0.5);
    meter.advanceFrame();
    juce::Image image (juce::Image::ARGB, 20, 124, true);
    juce::Graphics g (image);
    for (auto _ : state)
        meter.paint (g);
}
BENCHMARK (MeterPaint)->Unit (benchmark::kMicrosecond);
