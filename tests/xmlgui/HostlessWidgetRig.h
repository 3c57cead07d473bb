#pragma once

#include "browsers/PluginTour.h"
#include "common/RecordingWrapper.h"
#include "params/EditorParameterStore.h"
#include "params/ProcessorParameterStore.h"
#include "xmlgui/ComponentRegistry.h"
#include "xmlgui/EditorResources.h"

#include <gtest/gtest.h>

#include <stdexcept>

// A dark panel the widgets of a small document are built into, so that pictures show them
// as they sit in the editor.
class WidgetBackdrop final : public juce::Component
{
public:
    explicit WidgetBackdrop (int width = 222, int height = 300)
    {
        setSize (width, height);
        setVisible (true);
    }
    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1c1c1f)); }
};

// The widgets of a small document over a parameter store built from the same document, with
// no host: values land in the store, and the plug-in's factory plus "rec" recording elements
// build the elements.
struct HostlessWidgetRig
{
    explicit HostlessWidgetRig (const juce::String& document, int width = 222, int height = 300)
        : content (width, height)
    {
        EXPECT_TRUE (parameters.buildFromDocument (document));
        parameters.copyValuesToDefaults();
        registerEditorComponents (store);
        store.registerComponent ("rec", [] { return std::make_unique<RecordingWrapper>(); });
        store.pushParent (&content);
        EXPECT_TRUE (store.build (document));
    }

    template <typename Wrapper>
    Wrapper& wrapperOf (const juce::String& key)
    {
        auto* wrapper = dynamic_cast<Wrapper*> (store.getWrapper (key));
        if (wrapper == nullptr)
            throw std::runtime_error (("no element of the expected type for " + key).toStdString());
        return *wrapper;
    }

    // The processor's value of a parameter element.
    [[nodiscard]] float valueOf (const juce::String& key) const
    {
        return parameters.getValue (store.getParameterNumber (store.getKeyIndex (key)));
    }

    // A message from the element `key`, as the store delivers it to the elements bound to it.
    void send (const juce::String& key, float value, int kind = PMsg::change)
    {
        store.sendMessageFromEditor (PMsgFloat (kind, store.getKeyIndex (key), value));
    }

    // The poll's refresh of an element's own value.
    template <typename Wrapper>
    void refresh (const juce::String& key, float value)
    {
        wrapperOf<Wrapper> (key).handleMessage (PMsgFloat (PMsg::refresh, store.getKeyIndex (key), value));
    }

    ProcessorParameterStore parameters;
    WidgetBackdrop content;
    EditorResources resources;
    PluginTour tour;
    EditorParameterStore store{ parameters, nullptr, nullptr, resources, tour };
};

// Counts the repaints a component asks for, without a display: installed as the component's
// cached image, it hears every invalidation of the component and its children. The component
// owns it (it draws nothing, so take pictures after removing it with stopCounting).
class RepaintCounter final : public juce::CachedComponentImage
{
public:
    static RepaintCounter& install (juce::Component& component)
    {
        auto* counter = new RepaintCounter();
        component.setCachedComponentImage (counter);
        counter->count = 0;
        return *counter;
    }
    static void stopCounting (juce::Component& component) { component.setCachedComponentImage (nullptr); }

    void paint (juce::Graphics&) override {}
    bool invalidateAll() override
    {
        ++count;
        return true;
    }
    bool invalidate (const juce::Rectangle<int>&) override
    {
        ++count;
        return true;
    }
    void releaseResources() override {}

    int count = 0;

private:
    RepaintCounter() = default;
};
