/*
 * Builds the processor and its editor over the shipped factory folders, then checks the editor's
 * three preset-manager elements and steps the master preset with NEXT and PREV. Each manager is
 * fetched from the editor's store by key, and its menu, converter, stepping keys and pack-builder
 * flags are compared with one row of a table. The stepping part compares the "body_decay"
 * parameter after synthetic clicks with the value stored in the factory preset files. presetValue
 * reads those files directly, so the expected numbers come from the library on disk rather than
 * from the processor.
 */
#include "browsers/PresetFolderRig.h"
#include "browsers/PresetMenu.h"
#include "browsers/XmlPresetMenu.h"
#include "common/GuiTestSupport.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "editor/VellmarkKick7702AudioProcessorEditor.h"
#include "params/EditorParameterStore.h"
#include "presets/AttackPresetConverter.h"
#include "xmlgui/XmlButtonVM.h"

#include <gtest/gtest.h>

namespace
{
// Reads one attribute of the preset's "float" child as the expected parameter value; a file that
// does not parse gives -1.
float presetValue (const juce::File& preset, const char* key)
{
    const auto xml = juce::parseXML (preset);
    return xml != nullptr ? (float) xml->getChildByName ("float")->getDoubleAttribute (key) : -1.0f;
}
} // namespace

// The three managers of the shipped document, and the editor's NEXT and PREV stepping through
// the shipped factory library from the default preset.
TEST (ShippedManagers, AreBuiltAsTheDocumentSaysAndNextStepsThroughTheFactoryLibrary)
{
    // Declared first, so it is destroyed after the editor and processor that are declared below
    // it.
    const PresetFolderRig folders (PresetFolderRig::Factory::shipped);
    VellmarkKick7702AudioProcessor processor;
    // createEditor hands back a raw pointer; the unique_ptr owns it and, being declared after the
    // processor, deletes the editor before the processor goes.
    std::unique_ptr<VellmarkKick7702AudioProcessorEditor> editor (
        dynamic_cast<VellmarkKick7702AudioProcessorEditor*> (processor.createEditor()));
    ASSERT_NE (editor, nullptr);
    auto& store = editor->getPluginEditor().getStore();

    // One row per manager: its key in the store, the menu's title and bounds, whether it has an
    // AttackPresetConverter, whether NEXT/PREV keys are bound to it, and whether its user tree
    // offers pack building.
    struct Expected
    {
        const char* key;
        const char* title;
        juce::Rectangle<int> bounds;
        bool secondLayer;
        bool stepping;
        bool packBuilder;
    };
    for (const auto& e :
         { Expected{ "attackpresets", "Attack Preset Manager", { 5, 5, 210, 540 }, false, false, false },
           Expected{ "attack2presets", "Attack Preset Manager", { 5, 5, 210, 540 }, true, false, false },
           Expected{ "masterpresets", "Preset Manager", { 5, 10, 210, 540 }, false, true, true } })
    {
        // Labels every failure inside the loop with the row's key.
        SCOPED_TRACE (e.key);
        auto* wrapper = dynamic_cast<XmlPresetMenu*> (store.getWrapper (e.key));
        ASSERT_NE (wrapper, nullptr);
        auto* menu = wrapper->getMenu();
        ASSERT_NE (menu, nullptr);
        EXPECT_EQ (menu->getTitle(), e.title);
        EXPECT_EQ (menu->getBounds(), e.bounds);
        EXPECT_FALSE (menu->isVisible());
        auto* converter = dynamic_cast<AttackPresetConverter*> (wrapper->getConverter());
        // Only the "attack2presets" row expects a converter, and that converter must serve the
        // second layer.
        EXPECT_EQ (converter != nullptr, e.secondLayer);
        if (converter != nullptr)
        {
            EXPECT_TRUE (converter->servesSecondLayer());
        }
        // Managers without stepping report -1 for both keys; only "masterpresets" is bound to
        // "master_next" and "master_prev".
        EXPECT_EQ (wrapper->getNextKeyIndex(), e.stepping ? store.getKeyIndex ("master_next") : -1);
        EXPECT_EQ (wrapper->getPrevKeyIndex(), e.stepping ? store.getKeyIndex ("master_prev") : -1);
        EXPECT_EQ (menu->getUserBrowser().getTree().isPackBuilderEnabled(), e.packBuilder);
        // The factory tree offers pack building in no row; only the master manager's user tree
        // does.
        EXPECT_FALSE (menu->getFactoryBrowser().getTree().isPackBuilderEnabled());
    }

    // Without a user "Default" the factory's is loaded at start; NEXT follows it in the
    // library, PREV comes back.
    const auto factory = folders.factoryRoot();
    auto& parameters = processor.getParameterStore();
    const auto decay = parameters.getParameterNumber ("body_decay");
    // An assertion rather than an expectation: every later check counts steps from this starting
    // preset, so a wrong start ends the test here.
    ASSERT_EQ (parameters.getValue (decay), presetValue (factory.getChildFile ("Default.preset"), "body_decay"));

    auto* next = dynamic_cast<XmlButtonVM*> (store.getWrapper ("master_next"))->getButton();
    auto* prev = dynamic_cast<XmlButtonVM*> (store.getWrapper ("master_prev"))->getButton();
    SyntheticMouse mouse;
    // A click is a press and a release at the button's centre, in its own coordinates.
    mouse.click (*next, SyntheticMouse::centreOf (*next));
    // The library order this relies on: Default, then Hard.preset/Clipped.preset, then
    // Hard.preset/Dirty Bits.preset.
    EXPECT_EQ (parameters.getValue (decay),
               presetValue (factory.getChildFile ("Hard.preset/Clipped.preset"), "body_decay"));
    mouse.click (*next, SyntheticMouse::centreOf (*next));
    EXPECT_EQ (parameters.getValue (decay),
               presetValue (factory.getChildFile ("Hard.preset/Dirty Bits.preset"), "body_decay"));
    // Two PREV clicks retrace the two NEXT steps back to Default.
    mouse.click (*prev, SyntheticMouse::centreOf (*prev));
    mouse.click (*prev, SyntheticMouse::centreOf (*prev));
    EXPECT_EQ (parameters.getValue (decay), presetValue (factory.getChildFile ("Default.preset"), "body_decay"));
    // The preset's name is kept outside the parameters, under "preset_name_all" in the
    // non-parameter data.
    const auto names = parameters.getAllNonParameterDataCopy();
    EXPECT_EQ (names->getChildByName ("preset_name_all")->getAllSubText(), "Default");
}
