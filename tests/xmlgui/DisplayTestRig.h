#pragma once

#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "editor/VellmarkKick7702AudioProcessorEditor.h"
#include "params/EditorParameterStore.h"
#include "params/ParameterNumbers.h"
#include "xmlgui/Thumbnail.h"
#include "xmlgui/XmlThumbnail.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

// The waveform display as the shipped editor builds it, with its 100 ms refresh and the
// editor's 50 ms poll driven by the test. The display's attack samples are loaded and drawn
// before the test starts, so that renders happen only when the test changes something.
struct DisplayRig
{
    DisplayRig()
        : editor (dynamic_cast<VellmarkKick7702AudioProcessorEditor*> (processor.createEditor()))
    {
        wrapper = dynamic_cast<XmlThumbnail*> (getStore().getWrapper ("thumbnail"));
        if (wrapper == nullptr || wrapper->getThumbnail() == nullptr)
        {
            ADD_FAILURE() << "no waveform display";
            return;
        }
        display = wrapper->getThumbnail();
        display->stopTimer();
        processor.getEngine().loadSamplesNow (KickEngine::displayRender);
        tick();
        settledRenders = display->getRenderCount();
    }

    // Renders since the rig was set up.
    [[nodiscard]] int renders() const { return display->getRenderCount() - settledRenders; }

    [[nodiscard]] EditorParameterStore& getStore() const { return editor->getPluginEditor().getStore(); }
    [[nodiscard]] ProcessorParameterStore& parameters() { return processor.getParameterStore(); }

    void poll() { editor->getPluginEditor().timerCallback(); }
    void tick (int count = 1)
    {
        for (int i = 0; i < count; ++i)
            display->timerCallback();
    }

    // The loudest drawn sample of the first channel between two times.
    [[nodiscard]] float levelBetween (double start, double end) const
    {
        float low = 0.0f, high = 0.0f;
        display->getAudioThumbnail().getApproximateMinMax (start, end, 0, low, high);
        return std::max (-low, high);
    }

    VellmarkKick7702AudioProcessor processor;
    std::unique_ptr<VellmarkKick7702AudioProcessorEditor> editor;
    XmlThumbnail* wrapper = nullptr;
    Thumbnail* display = nullptr;
    int settledRenders = 0;
};
