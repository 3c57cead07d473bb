/*
 * Tests how the preset drop-down lists and loads presets. It covers the menu's shape and item IDs
 * across the factory, add-on pack and user folders, and loading a picked preset and publishing its
 * name. It also covers telling the host about each changed parameter, routing a bank to the second
 * layer, reporting unreadable files, and rebuilding the menu at every opening once the manager has
 * been shown. Most tests use the fixture and pick items by the IDs that itemFor derives from
 * getFiles(). The picture test clicks the real buttons and snapshots the popup windows.
 */
#include "browsers/PresetDropDownRig.h"
#include "common/LogCapture.h"
#include "params/StringArrayPrinter.h"
#include "presets/AttackPresetConverter.h"
#include "presets/PresetStore.h"
#include "xmlgui/XmlButtonVM.h"

namespace
{
const char* const document = PresetDropDownDocument::text;

// The menu as text: items with their identifiers, submenus indented below their names.
juce::String outline (const juce::PopupMenu& menu, int depth = 0)
{
    // Renders recursively with two spaces per depth. A separator becomes "---", a submenu becomes
    // "> name" followed by its items one level deeper, and an item becomes its ID and text;
    // disabled entries get a suffix. At depth 1, item 13 "alpha" becomes "  13 alpha".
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
} // namespace

TEST_F (PresetDropDownMenu, ListsFactoryThenAddOnPacksThenTheUsersFoldersAndPresets)
{
    const auto preset = presetText ("body_decay=\"100\"");
    // Plain and Old.data lack the extension, so they and their presets must not appear in the
    // menu.
    for (const auto* name : { "Zeta.preset", "alpha.preset", "Add-On Packs.preset/In Factory.preset",
                              "Deep.preset/Inner.preset/Bottom.preset", "Deep.preset/Mid.preset", "Plain/Hidden.preset",
                              "Old.data/Gone.preset" })
        writeFile (factory.main().getChildFile (name), preset);

    // Includes a hidden file, a non-preset file, an upper-case extension, folders without the
    // extension, and an Add-On Packs folder nested inside Mine.
    for (const auto* name :
         { "Add-On Packs.preset/Pack A.preset/Kick.preset", "Add-On Packs.preset/Loose.preset",
           "Mine.preset/Add-On Packs.preset/x.preset", "b.preset", "A.preset", "a2.preset", ".hidden.preset",
           "UPPER.PRESET", "notes.txt", "Loose folder/y.preset", "Kick.data/z.preset" })
        writeFile (userMain().getChildFile (name), preset);
    userMain().getChildFile ("empty.preset").createDirectory();

    const auto menu = makeFileMenu();
    // At each level folders come before presets, both sorted without regard to case. The user's
    // top-level Add-On Packs gets a section of its own, while the one inside Mine stays in place.
    // The empty.preset folder still shows as an empty submenu. Item IDs run from 10 upward in menu
    // order.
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

    // 12 files in menu order: 5 factory, 2 add-on, 5 user. So index 1 is Bottom (item 11) and
    // index 8 is A (item 18).
    ASSERT_EQ (menu.getFiles().size(), 12);
    EXPECT_EQ (menu.getFiles()[1],
               factory.main().getChildFile ("Deep.preset/Inner.preset/Bottom.preset").getFullPathName());
    EXPECT_EQ (menu.getFiles()[8], userMain().getChildFile ("A.preset").getFullPathName());
    // Until the manager has been opened, the menu is built once rather than at every opening.
    EXPECT_FALSE (menu.rebuildsOnEveryOpening());
}

TEST_F (PresetDropDownMenu, WithoutPresetsItStillOffersSaveBrowseAndTheFactorySubmenu)
{
    const auto menu = makeFileMenu();
    // With no presets anywhere, the Factory submenu and both separators are still there.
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
        // Formats the value to four decimals, the same way the test formats getValue(), so the two
        // strings compare equal.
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
    // Records the normalised value of every slot before the pick, so changed slots can be found
    // afterwards.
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
        // An exact comparison works here, because a slot the load leaves alone keeps its stored
        // value.
        if (now == before[(size_t) slot])
        {
            EXPECT_EQ (host.events.count (slot), 0u) << "slot " << slot << " did not change";
            continue;
        }
        ++changed;
        // A changed slot must report exactly one gesture with a single value, the final one, and
        // no steps in between.
        EXPECT_EQ (host.events[slot], (std::vector<juce::String>{ "begin", "value " + juce::String (now, 4), "end" }))
            << "slot " << slot;
    }
    // The preset sets three floats, so at least three slots must move. This is only a lower bound.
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
    // Read before the pick, to prove the first layer is left alone.
    const auto firstLayerDecay = value ("attack_decay");
    LogCapture log;

    // As the second BANK button makes it: the second layer's group and converter.
    AttackPresetConverter secondLayer (true);
    // Built like the second BANK button: the bank key, the attack folder, and the attack2 group
    // with its converter.
    PresetDropDown menu (rig.store, rig.store.getKeyIndex ("bank"), "attack", "attack2", &secondLayer);
    menu.handlePick (itemFor (menu, bank));

    EXPECT_FLOAT_EQ (value ("attack2_decay"), 77.0f);
    EXPECT_FLOAT_EQ (value ("attack2_gain"), 0.25f);
    EXPECT_FLOAT_EQ (value ("attack_decay"), firstLayerDecay);
    EXPECT_TRUE (received ("errordialog").isEmpty());
    // No element keeps the second layer's bank name, so it is not sent anywhere.
    EXPECT_TRUE (received ("names").isEmpty());
    // Skipping the bank name is logged as a debug note, not as an unexpected-key error.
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
    // A known name and decay value show that a failed load changes neither.
    setDataText ("preset_name_all", "Before");
    const auto decay = value ("body_decay");

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        rig.recorder ("errordialog").received.clear();
        const auto file = userMain().getChildFile (row.name + ".preset");
        menu.handlePick (itemFor (menu, file));

        // The error reads "Error reading file ", then the reason, then the full path.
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
    // Returns true only if a menu was actually open to dismiss.
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_EQ (menu.getFiles().size(), 1) << menu.getFiles().joinIntoString ("\n");

    menu.handlePick (PresetDropDown::manageItem);
    ASSERT_EQ (rig.recorder ("manager").received.size(), 1u);
    const auto& opened = rig.recorder ("manager").received[0];
    // Opening the manager sends a change of 1 on the file key, which the manager recorder receives
    // through its binding.
    EXPECT_EQ (opened.kind, PMsg::change);
    EXPECT_EQ (opened.keyIndex, rig.store.getKeyIndex ("file"));
    EXPECT_FLOAT_EQ (opened.value, 1.0f);
    EXPECT_TRUE (menu.rebuildsOnEveryOpening());

    // Now that the manager has been opened, showing the menu rereads the folder and finds both
    // presets.
    menu.show (button);
    EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_EQ (menu.getFiles().size(), 2);
}

// The drop-downs as the editor shows them, over the factory content and a few user presets.
TEST (PresetDropDownPicture, TheOpenDropDownsDrawInThePluginsStyle)
{
    // Without the fixture, the factory content is whatever folder the override currently holds.
    // Only the user presets are reset here.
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
        // The popup should add exactly one desktop window, at index before.
        const auto before = juce::Desktop::getInstance().getNumComponents();
        if (shot.factoryOnly)
        {
            // The factory submenu, as it opens beside the menu.
            PresetDropDown menu (rig.store, rig.store.getKeyIndex ("file"), "main", "all", nullptr);
            // Opens only the Factory submenu, beside the button, to picture it on its own.
            for (juce::PopupMenu::MenuItemIterator it (menu.getMenu()); it.next();)
                if (it.getItem().text == "Factory")
                    it.getItem().subMenu->showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&button));
        }
        else
        {
            // A synthetic press and release on the button opens the drop-down the way a user's
            // click does.
            SyntheticMouse mouse;
            mouse.down (button, SyntheticMouse::centreOf (button));
            mouse.up (button, SyntheticMouse::centreOf (button));
        }

        ASSERT_EQ (juce::Desktop::getInstance().getNumComponents(), before + 1) << "the menu is a window of its own";
        auto* window = juce::Desktop::getInstance().getComponent (before);
        ASSERT_NE (window, nullptr);
        const auto picture = writeSnapshot (*window, shot.name);
        // Checks inside a 4-pixel margin, so the window's edge alone does not count as drawing.
        EXPECT_TRUE (hasDrawing (picture, picture.getBounds().reduced (4)));
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
        // Lets the dismissed menu close before the next shot counts desktop windows.
        runMessageLoopFor (50);
    }
}
