#pragma once

#include "browsers/PluginTour.h"
#include "common/RecordingWrapper.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "params/EditorParameterStore.h"
#include "xmlgui/ComponentRegistry.h"
#include "xmlgui/EditorResources.h"

#include <gtest/gtest.h>

// An editor store over a real processor, built from a small document with the plug-in's own
// widgets plus "rec" elements that record what reaches them. The element "errordialog" (a
// "rec") receives the notices.
class WidgetTestRig
{
public:
    explicit WidgetTestRig (const char* document)
    {
        registerEditorComponents (store);
        store.registerComponent ("rec", [] { return std::make_unique<RecordingWrapper>(); });
        content.setSize (222, 750);
        store.pushParent (&content);
        EXPECT_TRUE (store.build (document));
        if (store.getWrapper ("errordialog") != nullptr)
            store.setErrorHandler (store.getWrapper ("errordialog"));
    }

    template <typename Wrapper = XmlComponentInterface>
    Wrapper& get (const juce::String& key)
    {
        auto* wrapper = dynamic_cast<Wrapper*> (store.getWrapper (key));
        if (wrapper == nullptr)
            ADD_FAILURE() << "no such element: " << key;
        return *wrapper;
    }

    RecordingWrapper& recorder (const juce::String& key) { return get<RecordingWrapper> (key); }

    [[nodiscard]] float parameter (int number) const { return processor.getParameterStore().getValue (number); }

    // The editor's dark ground, so that pictures show widgets as they will be seen.
    class Backdrop final : public juce::Component
    {
    public:
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff1c1c1f)); }
    };

    VellmarkKick7702AudioProcessor processor;
    Backdrop content;
    EditorResources resources;
    PluginTour tour;
    EditorParameterStore store{ processor.getParameterStore(), &processor, &processor.getTranslator(), resources,
                                tour };
};
