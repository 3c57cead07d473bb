#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "editor/VellmarkKick7702AudioProcessorEditor.h"
#include "params/EditorParameterStore.h"
#include "params/PMsg.h"
#include "xmlgui/Knob.h"
#include "xmlgui/XmlSliderVM.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
// A knob as the shipped layout has most of them: 66 pixels with its value box below.
std::unique_ptr<Knob> makeKnob (bool compact)
{
    auto knob = std::make_unique<Knob>();
    knob->setSliderStyle (compact ? juce::Slider::LinearBarVertical : juce::Slider::RotaryHorizontalVerticalDrag);
    knob->setTextBoxStyle (juce::Slider::TextBoxBelow, false, 50, 14);
    knob->setRange (15.0, 5000.0);
    knob->setSkewFactor (0.32);
    knob->getDisplay().units = "ms";
    knob->setBounds (compact ? juce::Rectangle<int> (0, 0, 55, 13) : juce::Rectangle<int> (0, 0, 66, 66));
    knob->setVisible (true);
    return knob;
}

// Paints the knob (and its value box) into an image at the zoom, with a new value each time,
// as a knob being turned repaints.
void paintKnob (benchmark::State& state, bool compact)
{
    const auto zoom = (float) state.range (0);
    auto knob = makeKnob (compact);
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) knob->getWidth() * zoom),
                       juce::roundToInt ((float) knob->getHeight() * zoom), true);
    double value = 15.0;
    for (auto _ : state)
    {
        value = value > 4000.0 ? 15.0 : value * 1.05;
        knob->setValue (value, juce::dontSendNotification);
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (zoom));
        knob->paintEntireComponent (g, false);
    }
    state.SetLabel ("zoom " + std::to_string ((int) zoom));
}
} // namespace

static void KnobPaint (benchmark::State& state) { paintKnob (state, false); }
BENCHMARK (KnobPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

static void CompactKnobPaint (benchmark::State& state) { paintKnob (state, true); }
BENCHMARK (CompactKnobPaint)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);

// The first paint at a size builds the drawing the later ones reuse (a knob is resized only
// when the editor is zoomed or laid out).
static void KnobPaintAtANewSize (benchmark::State& state)
{
    auto knob = makeKnob (false);
    juce::Image image (juce::Image::ARGB, 80, 80, true);
    int size = 66;
    for (auto _ : state)
    {
        size = size == 66 ? 67 : 66;
        knob->setSize (size, size);
        juce::Graphics g (image);
        knob->paintEntireComponent (g, false);
    }
}
BENCHMARK (KnobPaintAtANewSize)->Unit (benchmark::kMicrosecond);

// What the 50 ms poll costs the shipped editor's knobs when nothing changed: one refresh per
// knob, plus the messages of the keys they are bound to.
static void KnobsIdleRefresh (benchmark::State& state)
{
    VellmarkKick7702AudioProcessor processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    auto& store = dynamic_cast<VellmarkKick7702AudioProcessorEditor&> (*editor).getPluginEditor().getStore();

    std::vector<std::pair<XmlSliderVM*, int>> knobs;
    store.forEachWrapper (
        [&] (XmlComponentInterface& wrapper)
        {
            if (auto* knob = dynamic_cast<XmlSliderVM*> (&wrapper))
                knobs.emplace_back (knob, store.getParameterNumber (knob->getKeyIndex()));
        });

    const auto& values = processor.getParameterStore();
    for (auto _ : state)
        for (const auto& [knob, n] : knobs)
            knob->handleMessage (PMsgFloat (PMsg::refresh, knob->getKeyIndex(), values.getValue (n)));
    state.SetLabel (std::to_string (knobs.size()) + " knobs");
}
BENCHMARK (KnobsIdleRefresh)->Unit (benchmark::kMicrosecond);
