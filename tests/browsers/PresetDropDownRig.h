/*
 * Builds the shared fixture for the preset drop-down tests. It loads a widget rig from a small XML
 * document over a factory folder of the test's own and an emptied user presets folder. Helpers
 * write preset files, read parameter values and non-parameter data, and flatten the messages the
 * document's recorders received. The factory member is declared before the rig, so it is
 * constructed first and destroyed last: its override is already set when the rig builds the
 * processor, and stays set until after the rig is gone. Tests build a PresetDropDown the way the
 * FILE button does and drive it through handlePick.
 */
#pragma once

#include "browsers/PresetDropDown.h"
#include "common/GuiTestSupport.h"
#include "common/TestEnvironment.h"
#include "support/Folders.h"
#include "xmlgui/WidgetTestRig.h"

#include <gtest/gtest.h>

// A small editor document with the FILE and second BANK drop-downs over a real processor, a
// factory folder of the test's own and empty user preset folders; "manager" records what
// the buttons' key carries, "names" the published preset names.
namespace PresetDropDownDocument
{
inline constexpr const char* text = R"(
<root>
  <object name="errordialog" gui="rec"/>
  <key_map>
    <key name="preset_name_all"/>
    <key name="preset_name_attack" presetgroup="attack"/>
  </key_map>
  <object name="FILE" gui="button" picture="5">
    <action><presetdropdown folder="main" presetgroup="all"/></action>
  </object>
  <object name="BANK" gui="button" picture="2">
    <action><presetdropdown channel="2" folder="attack" presetgroup="attack2"/></action>
  </object>
  <object name="manager" gui="rec">
    <bind name="visible" src="file"/>
  </object>
  <object name="names" gui="rec">
    <bind name="main" src="preset_name_all"/>
    <bind name="bank" src="preset_name_attack"/>
  </object>
</root>)";
} // namespace PresetDropDownDocument

inline juce::File writeFile (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text);
    return file;
}

// Pastes the given attributes unescaped into a minimal preset document, so the argument must
// already be valid attribute text. For example, "body_decay=\"100\"" becomes a float element
// carrying that attribute, followed by an empty data element and an info element.
inline juce::String presetText (const juce::String& floats)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VELLMARK>\n  <float " + floats
           + "/>\n  <data/>\n  <info version=\"1.9.7\" compatibilitymode=\"2\" plugin=\"Thud Mor\"/>\n</VELLMARK>\n";
}

// Reads the raw bytes, so a comparison also catches changed line endings or control characters.
inline juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

// A factory folder of the test's own, in place before the processor makes its stores, and
// an empty user preset folder.
struct TemporaryFactory
{
    // Points the factory override at the scoped folder and deletes every user preset folder, so
    // each test starts with no user presets. The main and attack folders themselves are made only
    // when a file is written into them.
    TemporaryFactory()
    {
        setFactoryFolderOverride (folder.get());
        getUserDataFolder().getChildFile ("Presets").deleteRecursively();
    }
    // Puts back the build's own factory directory, so later tests see the real factory content
    // again.
    ~TemporaryFactory() { setFactoryFolderOverride (juce::File (THUDMOR_FACTORY_DIR)); }

    [[nodiscard]] juce::File main() const { return folder.get().getChildFile ("Presets/main"); }
    [[nodiscard]] juce::File attack() const { return folder.get().getChildFile ("Presets/attack"); }

    ScopedTestFolder folder{ "factory" };
};

class PresetDropDownMenu : public testing::Test
{
protected:
    [[nodiscard]] juce::File userMain() const { return getUserDataFolder().getChildFile ("Presets/main"); }

    // Mirrors the FILE button: the file key, folder "main", group "all" and no converter.
    PresetDropDown makeFileMenu()
    {
        return PresetDropDown (rig.store, rig.store.getKeyIndex ("file"), "main", "all", nullptr);
    }

    // Maps the key to its parameter number, then reads that parameter's value from the processor's
    // store.
    float value (const juce::String& key)
    {
        auto& parameters = rig.processor.getParameterStore();
        return parameters.getValue (parameters.getParameterNumber (key));
    }

    juce::String dataText (const juce::String& key)
    {
        const auto entry = rig.processor.getParameterStore().getNonParameterDataCopy (key);
        return entry != nullptr ? entry->getAllSubText() : juce::String ("<none>");
    }

    void setDataText (const juce::String& key, const juce::String& text)
    {
        juce::XmlElement entry (key);
        entry.addTextElement (text);
        rig.processor.getParameterStore().setNonParameterData (entry);
    }

    // Flattens each recorded message to one string: "xml" plus the tag for an XML message,
    // otherwise its text, otherwise its value with one decimal, so a value of 1 reads "1.0".
    juce::StringArray received (const juce::String& recorder)
    {
        juce::StringArray texts;
        for (const auto& m : rig.recorder (recorder).received)
            texts.add (m.xmlTag.isNotEmpty() ? "xml " + m.xmlTag
                                             : (m.text.isNotEmpty() ? m.text : juce::String (m.value, 1)));
        return texts;
    }

    // Item IDs begin at firstFileItem and follow the order of getFiles(). In the listing test,
    // index 0 gives item 10 and index 8 gives item 18. A file that is not listed gives index -1,
    // so the result is firstFileItem - 1.
    int itemFor (const PresetDropDown& menu, const juce::File& file)
    {
        return PresetDropDown::firstFileItem + menu.getFiles().indexOf (file.getFullPathName());
    }

    TemporaryFactory factory;
    WidgetTestRig rig{ PresetDropDownDocument::text };
    // Scripts the prompts: texts feeds the name prompts, answers supplies the button choices in
    // order, and questions records every prompt asked.
    ScriptedQuestions questions;
};
