#include "xmlgui/ComponentRegistry.h"
#include "browsers/PluginTour.h"
#include "params/EditorParameterStore.h"
#include "params/ProcessorParameterStore.h"
#include "params/ShippedDocument.h"
#include "xmlgui/EditorResources.h"
#include "xmlgui/XmlComponentInterface.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Visits every type of the editor's component registry with the store that registered it.
void forEachRegisteredType (const std::function<void (const juce::String&, const EditorParameterStore&)>& visit)
{
    ProcessorParameterStore parameters;
    EditorResources resources;
    PluginTour tour;
    EditorParameterStore store (parameters, nullptr, nullptr, resources, tour);
    registerEditorComponents (store);
    ASSERT_FALSE (store.getRegisteredTypes().isEmpty());
    for (const auto& type : store.getRegisteredTypes())
    {
        SCOPED_TRACE (type);
        visit (type, store);
    }
}
} // namespace

TEST (ComponentRegistry, EveryTypeMakesAFreshWrapperEachTime)
{
    forEachRegisteredType (
        [] (const juce::String& type, const EditorParameterStore& store)
        {
            const auto first = store.createWrapper (type);
            const auto second = store.createWrapper (type);
            ASSERT_NE (first, nullptr);
            ASSERT_NE (second, nullptr);
            EXPECT_NE (first.get(), second.get());
            EXPECT_EQ (typeid (*first), typeid (*second));
        });
}

// The registry's types are the ones the editor can build: every type the shipped document
// names must be among them, or its element is left out of the editor.
TEST (ComponentRegistry, EveryTypeOfTheShippedDocumentIsRegistered)
{
    ProcessorParameterStore parameters;
    EditorResources resources;
    PluginTour tour;
    EditorParameterStore store (parameters, nullptr, nullptr, resources, tour);
    registerEditorComponents (store);

    const ShippedDocument document;
    ASSERT_TRUE (document.parsed());
    for (const auto& element : document.getElements())
    {
        const auto type = element.element->getStringAttribute ("gui");
        if (type.isNotEmpty())
        {
            EXPECT_TRUE (store.getRegisteredTypes().contains (type)) << element.key << ": " << type;
            EXPECT_NE (store.createWrapper (type), nullptr) << element.key << ": " << type;
        }
    }
    EXPECT_EQ (store.createWrapper ("no such type"), nullptr);
}
