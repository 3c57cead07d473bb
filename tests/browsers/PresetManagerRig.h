#pragma once

#include "browsers/PresetFolderRig.h"
#include "browsers/PresetMenu.h"
#include "browsers/PresetTreeRig.h"
#include "browsers/XmlPresetMenu.h"
#include "xmlgui/WidgetTestRig.h"

#include <memory>

// A main preset manager in a small editor document over a real processor and temporary
// preset folders: NEXT, PREV and FILE are recorders, "names" records the published preset
// names and "errordialog" the notices.
class PresetManagerRig
{
public:
    static constexpr const char* document = R"(
<root>
  <object name="errordialog" gui="rec"/>
  <key_map>
    <key name="preset_name_all"/>
  </key_map>
  <object name="NEXT" gui="rec"/>
  <object name="PREV" gui="rec"/>
  <object name="FILE" gui="rec">
    <bind name="offmessage" src="masterpresets"/>
  </object>
  <object name="names" gui="rec">
    <bind name="presetname" src="preset_name_all"/>
  </object>
  <object name="MasterPresets" gui="presets">
    <location x="5" y="10"/>
    <size width="210" height="540"/>
    <folder>main</folder>
    <title> Preset Manager </title>
    <presetgroup>all</presetgroup>
    <enablepackbuilder/>
    <hidden/>
    <bind name="visible" src="file"/>
    <bind name="refresh" src="file"/>
    <bind name="next" src="next"/>
    <bind name="prev" src="prev"/>
  </object>
</root>)";

    explicit PresetManagerRig (PresetFolderRig::Factory factory = PresetFolderRig::Factory::temporary)
        : folders (factory)
    {
    }

    // Builds the processor and the editor store; presets written before are in place for the
    // processor's default preset.
    void open() { widgets = std::make_unique<WidgetTestRig> (document); }

    [[nodiscard]] XmlPresetMenu& wrapper() { return widgets->get<XmlPresetMenu> ("masterpresets"); }
    [[nodiscard]] PresetMenu& menu() { return *wrapper().getMenu(); }
    [[nodiscard]] EditorParameterStore& store() { return widgets->store; }
    [[nodiscard]] VellmarkKick7702AudioProcessor& processor() { return widgets->processor; }

    [[nodiscard]] float bodyDecay()
    {
        auto& parameters = processor().getParameterStore();
        return parameters.getValue (parameters.getParameterNumber ("body_decay"));
    }

    // A press of a recorder button, as a button sends it.
    void press (const juce::String& key)
    {
        store().sendMessageFromEditor (PMsgFloat (PMsg::change, store().getKeyIndex (key), 1.0f));
    }

    // The preset names published so far, and the notices shown.
    [[nodiscard]] juce::StringArray published()
    {
        juce::StringArray names;
        for (const auto& message : widgets->recorder ("names").received)
            names.add (message.xmlTag);
        return names;
    }

    [[nodiscard]] juce::String lastPublishedName() const
    {
        auto copy = widgets->processor.getParameterStore().getAllNonParameterDataCopy();
        const auto* entry = copy->getChildByName ("preset_name_all");
        return entry != nullptr ? entry->getAllSubText() : juce::String();
    }

    [[nodiscard]] juce::StringArray notices()
    {
        juce::StringArray texts;
        for (const auto& message : widgets->recorder ("errordialog").received)
            if (message.kind == PMsg::notice)
                texts.add (message.text);
        return texts;
    }

    // Shows the manager and waits until both trees have been read.
    bool show()
    {
        store().sendMessageFromEditor (PMsgFloat (PMsg::change, store().getKeyIndex ("file"), 1.0f));
        return waitForTree (menu().getUserBrowser()) && waitForTree (menu().getFactoryBrowser());
    }

    // Selects a file in the shown tree, as a click does.
    void select (const juce::File& file)
    {
        auto& tree = menu().getCurrentBrowser().getTree();
        tree.setSelectedFile (file);
        runMessageLoopUntil ([&] { return tree.getSelectedFile (0) == file; });
    }

    PresetFolderRig folders;
    std::unique_ptr<WidgetTestRig> widgets;
};
