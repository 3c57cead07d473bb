#include "browsers/PresetDropDown.h"
#include "common/GuiTestSupport.h"
#include "common/LogCapture.h"
#include "common/TestEnvironment.h"
#include "params/StringArrayPrinter.h"
#include "presets/AttackPresetConverter.h"
#include "presets/PresetStore.h"
#include "support/Folders.h"
#include "xmlgui/LookAndFeelVM.h"
#include "xmlgui/WidgetTestRig.h"
#include "xmlgui/XmlButtonVM.h"

#include <unistd.h>

namespace
{
const char* const document = R"(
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

// The menu as text: items with their identifiers, submenus indented below their names.
juce::String outline (const juce::PopupMenu& menu, int depth = 0)
{
    juce::String text;
    const auto indent = juce::String::repeatedString ("  ", depth);
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.isSeparator)
            text << indent << "---\n";
        else if (item.subMenu != nullptr)
            text << indent << "> " << item.text << (item.isEnabled ? "" : " (disabled)") << "\n"
                 << outline (*item.subMenu, depth + 1);
        else
            text << indent << item.itemID << " " << item.text << (item.isEnabled ? "" : " (disabled)") << "\n";
    }
    return text;
}

juce::File writeFile (const juce::File& file, const juce::String& text)
{
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text);
    return file;
}

juce::String presetText (const juce::String& floats)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VELLMARK>\n  <float " + floats
           + "/>\n  <data/>\n  <info version=\"1.9.7\" compatibilitymode=\"2\" plugin=\"Thud Mor\"/>\n</VELLMARK>\n";
}

juce::MemoryBlock bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes;
}

// A factory folder of the test's own, in place before the processor makes its stores, and
// an empty user preset folder.
struct TemporaryFactory
{
    TemporaryFactory()
    {
        setFactoryFolderOverride (folder.get());
        getUserDataFolder().getChildFile ("Presets").deleteRecursively();
    }
    ~TemporaryFactory() { setFactoryFolderOverride (juce::File (THUDMOR_FACTORY_DIR)); }

    [[nodiscard]] juce::File main() const { return folder.get().getChildFile ("Presets/main"); }
    [[nodiscard]] juce::File attack() const { return folder.get().getChildFile ("Presets/attack"); }

    ScopedTestFolder folder{ "factory" };
};

class PresetDropDownMenu : public testing::Test
{
protected:
    [[nodiscard]] juce::File userMain() const { return getUserDataFolder().getChildFile ("Presets/main"); }

    PresetDropDown makeFileMenu()
    {
        return PresetDropDown (rig.store, rig.store.getKeyIndex ("file"), "main", "all", nullptr);
    }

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

    juce::StringArray received (const juce::String& recorder)
    {
        juce::StringArray texts;
        for (const auto& m : rig.recorder (recorder).received)
            texts.add (m.xmlTag.isNotEmpty() ? "xml " + m.xmlTag
                                             : (m.text.isNotEmpty() ? m.text : juce::String (m.value, 1)));
        return texts;
    }

    int itemFor (const PresetDropDown& menu, const juce::File& file)
    {
        return PresetDropDown::firstFileItem + menu.getFiles().indexOf (file.getFullPathName());
    }

    TemporaryFactory factory;
    WidgetTestRig rig{ document };
    ScriptedQuestions questions;
};
} // namespace

TEST_F (PresetDropDownMenu, ListsFactoryThenAddOnPacksThenTheUsersFoldersAndPresets)
{
    const auto preset = presetText ("body_decay=\"100\"");
    for (const auto* name : { "Zeta.preset", "alpha.preset", "Add-On Packs.preset/In Factory.preset",
                              "Deep.preset/Inner.preset/Bottom.preset", "Deep.preset/Mid.preset", "Plain/Hidden.preset",
                              "Old.data/Gone.preset" })
        writeFile (factory.main().getChildFile (name), preset);

    for (const auto* name :
         { "Add-On Packs.preset/Pack A.preset/Kick.preset", "Add-On Packs.preset/Loose.preset",
           "Mine.preset/Add-On Packs.preset/x.preset", "b.preset", "A.preset", "a2.preset", ".hidden.preset",
           "UPPER.PRESET", "notes.txt", "Loose folder/y.preset", "Kick.data/z.preset" })
        writeFile (userMain().getChildFile (name), preset);
    userMain().getChildFile ("empty.preset").createDirectory();

    const auto menu = makeFileMenu();
    EXPECT_EQ (outline (menu.getMenu()), "1 Save...\n"
                                         "2 Browse/Manage...\n"
                                         "---\n"
                                         "> Factory\n"
                                         "  > Add-On Packs\n"
                                         "    10 In Factory\n"
                                         "  > Deep\n"
                                         "    > Inner\n"
                                         "      11 Bottom\n"
                                         "    12 Mid\n"
                                         "  13 alpha\n"
                                         "  14 Zeta\n"
                                         "---\n"
                                         "> Add-On Packs\n"
                                         "  > Pack A\n"
                                         "    15 Kick\n"
                                         "  16 Loose\n"
                                         "---\n"
                                         "> empty\n"
                                         "> Mine\n"
                                         "  > Add-On Packs\n"
                                         "    17 x\n"
                                         "18 A\n"
                                         "19 a2\n"
                                         "20 b\n"
                                         "21 UPPER\n")
        << "the extension is matched as the framework matches wildcards here";

    ASSERT_EQ (menu.getFiles().size(), 12);
    EXPECT_EQ (menu.getFiles()[1],
               factory.main().getChildFile ("Deep.preset/Inner.preset/Bottom.preset").getFullPathName());
    EXPECT_EQ (menu.getFiles()[8], userMain().getChildFile ("A.preset").getFullPathName());
    EXPECT_FALSE (menu.rebuildsOnEveryOpening());
}

TEST_F (PresetDropDownMenu, WithoutPresetsItStillOffersSaveBrowseAndTheFactorySubmenu)
{
    const auto menu = makeFileMenu();
    EXPECT_EQ (outline (menu.getMenu()), "1 Save...\n2 Browse/Manage...\n---\n> Factory\n---\n");
    EXPECT_TRUE (menu.getFiles().isEmpty());
}

TEST_F (PresetDropDownMenu, PickingAPresetLoadsItAndPublishesItsName)
{
    const auto punchy = writeFile (factory.main().getChildFile ("Club.preset/Punchy.preset"),
                                   presetText ("body_decay=\"444\" body_start=\"250\""));
    auto menu = makeFileMenu();

    menu.handlePick (itemFor (menu, punchy));

    EXPECT_FLOAT_EQ (value ("body_decay"), 444.0f);
    EXPECT_FLOAT_EQ (value ("body_start"), 250.0f);
    EXPECT_EQ (dataText ("preset_name_all"), "Punchy");
    EXPECT_EQ (received ("names"), juce::StringArray ("xml preset_name_all"));
    EXPECT_EQ (menu.getLastLoadedName(), "Punchy");
    EXPECT_TRUE (received ("manager").isEmpty());
    EXPECT_TRUE (received ("errordialog").isEmpty());

    // The user store loads whatever folder the preset is in, so that NEXT goes on from there.
    auto& stores = *rig.processor.getParameterStore().getPresetStores();
    ASSERT_NE (stores.lastLoadedStore, nullptr);
    EXPECT_FALSE (stores.lastLoadedStore->getIsFactory());
    EXPECT_EQ (stores.lastLoadedStore->getCurrentFile(), punchy.getFullPathName());

    // A dismissed menu does nothing.
    menu.handlePick (PresetDropDown::dismissed);
    EXPECT_EQ (received ("names").size(), 1);
}

// What the host hears: per automation slot, the values and gestures in order.
class HostEars final : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int slot, float value) override
    {
        events[slot].push_back ("value " + juce::String (value, 4));
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int slot) override
    {
        events[slot].push_back ("begin");
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int slot) override
    {
        events[slot].push_back ("end");
    }

    std::map<int, std::vector<juce::String>> events;
};

TEST_F (PresetDropDownMenu, APickTellsTheHostOfEveryValueItChanged)
{
    const auto preset = writeFile (factory.main().getChildFile ("Loud.preset"),
                                   presetText ("body_decay=\"444\" master_level=\"1.5\" tweaks_punch=\"0.25\""));
    auto menu = makeFileMenu();
    const auto& parameters = rig.processor.getParameters();
    std::vector<float> before;
    for (const auto* parameter : parameters)
        before.push_back (parameter->getValue());

    HostEars host;
    rig.processor.addListener (&host);
    menu.handlePick (itemFor (menu, preset));
    rig.processor.removeListener (&host);

    int changed = 0;
    for (int slot = 0; slot < parameters.size(); ++slot)
    {
        const auto now = parameters[slot]->getValue();
        if (now == before[(size_t) slot])
        {
            EXPECT_EQ (host.events.count (slot), 0u) << "slot " << slot << " did not change";
            continue;
        }
        ++changed;
        EXPECT_EQ (host.events[slot], (std::vector<juce::String>{ "begin", "value " + juce::String (now, 4), "end" }))
            << "slot " << slot;
    }
    EXPECT_GE (changed, 3);

    // A failed load tells the host nothing.
    writeFile (factory.main().getChildFile ("Loud.preset"), "broken");
    rig.processor.addListener (&host);
    host.events.clear();
    menu.handlePick (itemFor (menu, preset));
    rig.processor.removeListener (&host);
    EXPECT_TRUE (host.events.empty());
}

TEST_F (PresetDropDownMenu, ABankPickedForTheSecondLayerLandsOnTheSecondLayer)
{
    const auto bank = writeFile (factory.attack().getChildFile ("Snappy.preset"),
                                 presetText ("attack_decay=\"77\" attack_gain=\"0.25\""));
    const auto firstLayerDecay = value ("attack_decay");
    LogCapture log;

    // As the second BANK button makes it: the second layer's group and converter.
    AttackPresetConverter secondLayer (true);
    PresetDropDown menu (rig.store, rig.store.getKeyIndex ("bank"), "attack", "attack2", &secondLayer);
    menu.handlePick (itemFor (menu, bank));

    EXPECT_FLOAT_EQ (value ("attack2_decay"), 77.0f);
    EXPECT_FLOAT_EQ (value ("attack2_gain"), 0.25f);
    EXPECT_FLOAT_EQ (value ("attack_decay"), firstLayerDecay);
    EXPECT_TRUE (received ("errordialog").isEmpty());
    // No element keeps the second layer's bank name, so it is not sent anywhere.
    EXPECT_TRUE (received ("names").isEmpty());
    EXPECT_TRUE (log.containsStart ("publishName", "DEBUG", "No element keeps the preset name"));
    EXPECT_FALSE (log.containsStart ("sendMessage", "ERROR", "Unexpected key"));
}

TEST_F (PresetDropDownMenu, DamagedOrVanishedPresetsLoadWithAClearErrorAndChangeNothing)
{
    struct Row
    {
        juce::String name;
        juce::String content; // empty: the file vanishes after the menu was built
        juce::String error;
    };
    const Row rows[]{
        { "Garbage", "this is not a preset", "Invalid preset file " },
        { "Empty", " ", "Invalid preset file " },
        { "Cut Short", "<?xml version=\"1.0\"?>\n<VELLMARK><float body_decay=\"1", "Invalid preset file " },
        { "Vanished", {}, "Cannot read file " },
    };
    for (const auto& row : rows)
        writeFile (userMain().getChildFile (row.name + ".preset"), row.content.isEmpty() ? "x" : row.content);

    auto menu = makeFileMenu();
    userMain().getChildFile ("Vanished.preset").deleteFile();
    setDataText ("preset_name_all", "Before");
    const auto decay = value ("body_decay");

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        rig.recorder ("errordialog").received.clear();
        const auto file = userMain().getChildFile (row.name + ".preset");
        menu.handlePick (itemFor (menu, file));

        EXPECT_EQ (received ("errordialog"),
                   juce::StringArray ("Error reading file " + row.error + file.getFullPathName()));
        EXPECT_FLOAT_EQ (value ("body_decay"), decay);
        EXPECT_EQ (dataText ("preset_name_all"), "Before");
    }
    EXPECT_TRUE (received ("names").isEmpty());
}

TEST_F (PresetDropDownMenu, BrowseOpensTheManagerAndFromThenOnTheMenuIsReadAtEveryOpening)
{
    writeFile (userMain().getChildFile ("First.preset"), presetText ("body_decay=\"100\""));
    auto menu = makeFileMenu();
    auto& button = *rig.get<XmlButtonVM> ("file").getButton();

    // Until the manager has been opened, the menu is read only when it is built.
    writeFile (userMain().getChildFile ("Second.preset"), presetText ("body_decay=\"100\""));
    menu.show (button);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_EQ (menu.getFiles().size(), 1) << menu.getFiles().joinIntoString ("\n");

    menu.handlePick (PresetDropDown::manageItem);
    ASSERT_EQ (rig.recorder ("manager").received.size(), 1u);
    const auto& opened = rig.recorder ("manager").received[0];
    EXPECT_EQ (opened.kind, PMsg::change);
    EXPECT_EQ (opened.keyIndex, rig.store.getKeyIndex ("file"));
    EXPECT_FLOAT_EQ (opened.value, 1.0f);
    EXPECT_TRUE (menu.rebuildsOnEveryOpening());

    menu.show (button);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_EQ (menu.getFiles().size(), 2);
}

TEST_F (PresetDropDownMenu, SaveAsksForANameAndNeverLosesAnExistingPreset)
{
    const auto keep = userMain().getChildFile ("Keep.preset");
    const juce::String original = "the user's own preset, byte for byte\r\n\x01";
    const auto outside = userMain().getParentDirectory().getChildFile ("Evil.preset");
    const juce::StringArray asked{ "Save Preset" };
    const juce::StringArray overwrite{ "Save Preset", "Overwrite existing preset?" };
    // A refused name is told, then the prompt comes back with what was typed.
    const juce::StringArray refused{ "Save Preset", "Failed", "Save Preset" };

    struct Row
    {
        juce::String what;
        std::optional<juce::String> typed;
        std::vector<int> answers;
        juce::StringArray questionTitles;
        juce::String savedAs;      // the preset written, below the user folder, empty for none
        juce::String failureStart; // the start of the "Failed" text
        juce::StringArray made;    // made in the user folder first: folders end in "/"
    };
    const Row rows[]{
        { "Escape", std::nullopt, {}, asked, {}, {} },
        { "a new name", "Fresh", {}, asked, "Fresh", {} },
        { "a new name with spaces around it", "  Big Room  ", {}, asked, "Big Room", {} },
        { "No to overwrite", "Keep", { 1 }, overwrite, {}, {} },
        { "overwrite dismissed", "Keep", { -1 }, overwrite, {}, {} },
        { "Yes to overwrite", "Keep", { 0 }, overwrite, "Keep", {} },
        { "a sub-folder of the manager's",
          "Techno/My Kick",
          {},
          asked,
          "Techno.preset/My Kick",
          {},
          { "Techno.preset/" } },
        { "a sub-folder in a sub-folder",
          "Live / Set 1/Opener",
          {},
          asked,
          "Live.preset/Set 1.preset/Opener",
          {},
          { "Live.preset/Set 1.preset/" } },
        // (The manager shows it; the drop-down lists only folders with the extension.)
        { "a folder without the extension", "Plain/Kick", {}, asked, "Plain/Kick", {}, { "Plain/" } },
        { "a preset of that name in the sub-folder",
          "Techno/Keep",
          { 1 },
          overwrite,
          {},
          {},
          { "Techno.preset/Keep.preset" } },
        { "a sub-folder that is not there",
          "Nowhere/Kick",
          {},
          refused,
          {},
          "There is no sub-folder \"Nowhere\" in your presets" },
        { "a folder's own name", "Techno", {}, refused, {}, "\"Techno\" is a folder", { "Techno.preset/" } },
        { "a parent folder", "../Evil", {}, refused, {}, "A name cannot contain \"..\"" },
        { "a parent folder further in",
          "Techno/../../Evil",
          {},
          refused,
          {},
          "A name cannot contain \"..\"",
          { "Techno.preset/" } },
        { "an absolute path", outside.getFullPathName(), {}, refused, {}, "A preset name cannot be a path" },
        { "the home folder", "~/Evil", {}, refused, {}, "A preset name cannot be a path" },
        { "a backslash", "Sub\\Kick", {}, refused, {}, "A name cannot contain \"\\\"" },
        { "an empty sub-folder name",
          "Techno//Kick",
          {},
          refused,
          {},
          "\"Techno//Kick\" has an empty sub-folder",
          { "Techno.preset/" } },
        { "only a sub-folder", "Techno/", {}, refused, {}, "A name cannot be empty.", { "Techno.preset/" } },
        { "two dots", "..", {}, refused, {}, "\"..\" cannot be used as a name" },
        { "only dots", "...", {}, refused, {}, "\"...\" cannot be used as a name" },
        { "nothing", "", {}, refused, {}, "A name cannot be empty." },
        { "only spaces", "   ", {}, refused, {}, "A name cannot be empty." },
        { "a hidden file", ".Kick", {}, refused, {}, "A name cannot begin with a dot" },
        { "a full stop", "Kick.1", {}, refused, {}, PresetStore::invalidNameText },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        userMain().deleteRecursively();
        userMain().createDirectory();
        writeFile (keep, original);
        for (const auto& path : row.made)
            if (path.endsWith ("/"))
                userMain().getChildFile (path.dropLastCharacters (1)).createDirectory();
            else
                writeFile (userMain().getChildFile (path), original);
        const auto before = userMain().findChildFiles (juce::File::findFilesAndDirectories, true, "*").size();
        outside.deleteFile();
        setDataText ("preset_name_all", "Current Kick");
        rig.recorder ("manager").received.clear();
        rig.recorder ("names").received.clear();
        questions.questions.clear();
        questions.texts = { row.typed };
        questions.answers = { row.answers.begin(), row.answers.end() };

        auto menu = makeFileMenu();
        menu.handlePick (PresetDropDown::saveItem);

        juce::StringArray titles;
        for (const auto& q : questions.questions)
            titles.add (q.title);
        ASSERT_EQ (titles, row.questionTitles);
        EXPECT_EQ (questions.questions[0].message, "Enter Preset Name");
        EXPECT_EQ (questions.questions[0].initialText, "Current Kick");
        if (titles.contains ("Overwrite existing preset?"))
        {
            EXPECT_EQ (questions.questions[1].message,
                       "A preset with this name already exists. Do you want to overwrite it?");
            EXPECT_EQ (questions.questions[1].buttons, juce::StringArray ({ "Yes", "No" }));
        }
        if (row.failureStart.isNotEmpty())
        {
            EXPECT_TRUE (questions.questions[1].message.startsWith (row.failureStart))
                << questions.questions[1].message;
            EXPECT_EQ (questions.questions[2].message, "Enter Preset Name");
            EXPECT_EQ (questions.questions[2].initialText, row.typed->trim()) << "what was typed comes back";
        }

        const auto presets = userMain().findChildFiles (juce::File::findFilesAndDirectories, true, "*");
        EXPECT_FALSE (outside.exists());
        EXPECT_FALSE (getUserDataFolder().getChildFile ("Evil.preset").exists());
        if (row.savedAs.isEmpty())
        {
            EXPECT_EQ (presets.size(), before) << "nothing but what was there";
            EXPECT_EQ (bytesOf (keep), juce::MemoryBlock (original.toRawUTF8(), original.getNumBytesAsUTF8()));
            EXPECT_EQ (dataText ("preset_name_all"), "Current Kick");
            EXPECT_TRUE (received ("manager").isEmpty());
            continue;
        }

        const auto saved = userMain().getChildFile (row.savedAs + ".preset");
        ASSERT_TRUE (saved.existsAsFile());
        EXPECT_TRUE (saved.loadFileAsString().contains ("<VELLMARK>"));
        EXPECT_EQ (presets.size(), saved == keep ? before : before + 1) << "no temporary file is left behind";
        EXPECT_EQ (dataText ("preset_name_all"), saved.getFileNameWithoutExtension()) << "the preset's own name";
        EXPECT_EQ (received ("names"), juce::StringArray ("xml preset_name_all"));
        EXPECT_EQ (received ("manager"), juce::StringArray ("refresh")) << "the manager rereads the user folder";
        if (! row.savedAs.startsWith ("Plain/"))
            EXPECT_TRUE (menu.getFiles().contains (saved.getFullPathName())) << "the menu was built again";
    }
}

TEST_F (PresetDropDownMenu, SavingIntoAFolderThatCannotBeWrittenSaysSo)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "file permissions do not bind root";

    auto menu = makeFileMenu();
    userMain().setReadOnly (true);
    questions.texts = { juce::String ("Locked") };
    menu.handlePick (PresetDropDown::saveItem);
    userMain().setReadOnly (false);

    ASSERT_EQ (questions.questions.size(), 2u);
    EXPECT_EQ (questions.questions[1].title, "Failed");
    EXPECT_EQ (questions.questions[1].message, "Cannot write to "
                                                   + userMain().getChildFile ("Locked.preset").getFullPathName()
                                                   + ".  Check permissions?");
    EXPECT_TRUE (received ("manager").isEmpty());
}

// The drop-downs as the editor shows them, over the factory content and a few user presets.
TEST (PresetDropDownPicture, TheOpenDropDownsDrawInThePluginsStyle)
{
    getUserDataFolder().getChildFile ("Presets").deleteRecursively();
    WidgetTestRig rig (document);
    const auto user = getUserDataFolder().getChildFile ("Presets/main");
    for (const auto* name : { "Add-On Packs.preset/Studio Pack.preset/Sub Thump.preset", "Live.preset/Warm Up.preset",
                              "My Kick.preset", "Rumble Edit.preset" })
        writeFile (user.getChildFile (name), presetText ("body_decay=\"100\""));

    struct Shot
    {
        const char* button;
        const char* name;
        bool factoryOnly;
    };
    for (const auto& shot : { Shot{ "file", "preset-dropdown", false }, Shot{ "file", "preset-dropdown-factory", true },
                              Shot{ "bank", "preset-dropdown-bank", false } })
    {
        SCOPED_TRACE (shot.name);
        auto& button = *rig.get<XmlButtonVM> (shot.button).getButton();
        const auto before = juce::Desktop::getInstance().getNumComponents();
        if (shot.factoryOnly)
        {
            // The factory submenu, as it opens beside the menu.
            PresetDropDown menu (rig.store, rig.store.getKeyIndex ("file"), "main", "all", nullptr);
            for (juce::PopupMenu::MenuItemIterator it (menu.getMenu()); it.next();)
                if (it.getItem().text == "Factory")
                    it.getItem().subMenu->showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&button));
        }
        else
        {
            SyntheticMouse mouse;
            mouse.down (button, SyntheticMouse::centreOf (button));
            mouse.up (button, SyntheticMouse::centreOf (button));
        }

        ASSERT_EQ (juce::Desktop::getInstance().getNumComponents(), before + 1) << "the menu is a window of its own";
        auto* window = juce::Desktop::getInstance().getComponent (before);
        ASSERT_NE (window, nullptr);
        const auto picture = writeSnapshot (*window, shot.name);
        EXPECT_TRUE (hasDrawing (picture, picture.getBounds().reduced (4)));
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
        runMessageLoopFor (50);
    }
}

// The Save prompt as the desktop shows it: a name that would leave the presets folder is
// refused with the reason, and the prompt comes back holding what was typed.
TEST (PresetDropDownPicture, TheSavePromptComesBackWithARefusedName)
{
    getUserDataFolder().getChildFile ("Presets").deleteRecursively();
    WidgetTestRig rig (document);
    LookAndFeelVM look;
    look.makeDefault();
    const juce::ScopeGuard restoreLook ([] { juce::LookAndFeel::setDefaultLookAndFeel (nullptr); });
    auto& button = *rig.get<XmlButtonVM> ("file").getButton();
    PresetDropDown menu (rig.store, rig.store.getKeyIndex ("file"), "main", "all", nullptr);
    menu.handlePick (PresetDropDown::saveItem, &button);

    auto* prompt = waitForBox ("Save Preset");
    ASSERT_NE (prompt, nullptr);
    ASSERT_NE (prompt->getTextEditor ("text"), nullptr);
    prompt->getTextEditor ("text")->setText ("../Outside Kick");
    prompt->exitModalState (1);

    auto* refusal = waitForBox ("Failed");
    ASSERT_NE (refusal, nullptr);
    EXPECT_TRUE (hasDrawing (writeSnapshot (*refusal, "save-prompt-refusal"), refusal->getLocalBounds()));
    refusal->exitModalState (1);

    auto* again = waitForBox ("Save Preset");
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (again->getTextEditorContents ("text"), "../Outside Kick");
    EXPECT_TRUE (hasDrawing (writeSnapshot (*again, "save-prompt-after-refused-name"), again->getLocalBounds()));
    again->exitModalState (0);
    runMessageLoopFor (50);
    EXPECT_FALSE (getUserDataFolder().getChildFile ("Presets/Outside Kick.preset").exists());
}
