#pragma once

#include "browsers/PluginTour.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "params/EditorParameterStore.h"
#include "xmlgui/ComponentRegistry.h"
#include "xmlgui/EditorResources.h"

#include <gtest/gtest.h>

// Stands in for the editor's content: its size, and something behind the dialogs so that
// pictures show how they sit over the controls.
class EditorBackdrop final : public juce::Component
{
public:
    EditorBackdrop()
    {
        setSize (222, 750);
        setVisible (true);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (juce::Colour (0xff242424));
        g.setFont (12.0f);
        int index = 0;
        for (const auto* section : { "SAMPLE", "BODY", "TWEAKS", "OUTPUT" })
        {
            const auto area = juce::Rectangle<int> (8, 10 + 185 * index++, 206, 175);
            g.setColour (juce::Colour (0xff3a3a3a));
            g.fillRoundedRectangle (area.toFloat(), 4.0f);
            g.setColour (juce::Colour (0xffb0b0b0));
            g.drawText (section, area.withHeight (20), juce::Justification::centred);
            for (int knob = 0; showControls && knob < 3; ++knob)
            {
                g.setColour (juce::Colour (0xff606060));
                g.fillEllipse ((float) (area.getX() + 18 + knob * 66), (float) area.getY() + 50.0f, 40.0f, 40.0f);
            }
        }
    }

    // Off where a test's own elements stand in for the controls.
    bool showControls = true;
};

// A processor, an editor store with the plug-in's factory, and the content the elements of
// a small document are built into. Tests register extra types before building.
struct DialogTestRig
{
    DialogTestRig()
    {
        registerEditorComponents (store);
        store.pushParent (&content);
    }

    void build (const juce::String& document) { ASSERT_TRUE (store.build (document)); }

    template <typename Wrapper>
    Wrapper& wrapperOf (const juce::String& key)
    {
        auto* wrapper = dynamic_cast<Wrapper*> (store.getWrapper (key));
        if (wrapper == nullptr)
            throw std::runtime_error (("no element of the expected type for " + key).toStdString());
        return *wrapper;
    }

    ProcessorParameterStore& parameters() { return processor.getParameterStore(); }

    VellmarkKick7702AudioProcessor processor;
    EditorBackdrop content;
    EditorResources resources;
    PluginTour tour;
    EditorParameterStore store{ processor.getParameterStore(), &processor, &processor.getTranslator(), resources,
                                tour };
};
