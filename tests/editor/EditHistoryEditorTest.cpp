/*
 * Drives the editor through a keyboard test rig to check the edit history. A knob drag, a switch
 * click, a preset pick and a randomise each become one undo step. Ctrl+Z walks them back, and
 * Ctrl+Y or Ctrl+Shift+Z walks them forward, while the FILE menu's Undo and Redo items name the
 * next step or show greyed. Further tests check that the history outlives a reopened editor and
 * reaches the host as one gesture. Sound snapshots every parameter and both sample entries, so
 * each step is compared whole; a last test saves pictures of randomised kicks in the waveform
 * display.
 */
#include "browsers/PresetDropDown.h"
#include "core/EditHistory.h"
#include "core/KickRandomiser.h"
#include "editor/KeyboardEditorRig.h"
#include "params/ParameterNumbers.h"
#include "xmlgui/DisplayTestRig.h"
#include "xmlgui/PresetDropDownAction.h"

#include <gtest/gtest.h>

namespace
{
const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
const auto ctrlShift = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier | juce::ModifierKeys::shiftModifier);

// Everything an undo must give back: every parameter and the samples of both layers.
struct Sound
{
    // Indexed by parameter number and zero-initialised, so two snapshots compare element by
    // element.
    std::array<float, Param::count> values{};
    juce::String sample1, sample2;

    bool operator== (const Sound& other) const
    {
        return values == other.values && sample1 == other.sample1 && sample2 == other.sample2;
    }
};

// Lets gtest print a Sound in failure messages; it shows four fields only, not the full array.
void PrintTo (const Sound& sound, std::ostream* os)
{
    *os << "decay " << sound.values[Param::bodyDecay] << ", one shot " << sound.values[Param::masterOneShot]
        << ", start " << sound.values[Param::bodyStart] << ", sample 1 " << sound.sample1.toStdString();
}

Sound soundOf (const ProcessorParameterStore& store)
{
    Sound sound;
    for (int n = 0; n < Param::count; ++n)
        sound.values[(size_t) n] = store.getValue (n);
    // A missing key gives an empty string, so two states without that sample compare equal.
    const auto entry = [&] (const char* key)
    {
        const auto element = store.getNonParameterDataCopy (key);
        return element != nullptr ? element->toString() : juce::String();
    };
    sound.sample1 = entry ("attack_file");
    sound.sample2 = entry ("attack2_file");
    return sound;
}

// Throws rather than returning null, so a missing menu fails the test instead of crashing it.
PresetDropDown& fileMenuOf (KeyboardEditorRig& rig)
{
    auto* action = rig.wrapper<XmlButtonVM> ("master_file").getDropDownAction();
    if (action == nullptr)
        throw std::runtime_error ("FILE has no drop-down");
    return action->getDropDown();
}

// Item ids follow the file list: the preset at index 2 gets firstFileItem + 2. The -1 for no match
// fails the caller's ASSERT_GE.
int fileItemOf (const PresetDropDown& dropDown, const juce::String& presetName)
{
    const auto& files = dropDown.getFiles();
    for (int i = 0; i < files.size(); ++i)
        if (juce::File (files[i]).getFileNameWithoutExtension() == presetName)
            return PresetDropDown::firstFileItem + i;
    return -1;
}

// The texts and states of the shown menu's items after its presets, joined by " | ".
juce::String editItemsOf (const PresetDropDown& dropDown)
{
    // Items with ids between manageItem and firstFileItem are the edit items. The Randomise
    // submenu is reduced to its name, so its contents never change the expected string.
    juce::StringArray items;
    const auto menu = dropDown.createMenuToShow();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        if (item.itemID > PresetDropDown::manageItem && item.itemID < PresetDropDown::firstFileItem)
            items.add (item.text + (item.isEnabled ? "" : " (greyed)"));
        else if (item.subMenu != nullptr && item.text == "Randomise")
            items.add ("Randomise >");
    }
    return items.joinIntoString (" | ");
}
} // namespace

TEST (EditHistoryInTheEditor, FourEditsComeBackWithCtrlZAndAgainWithCtrlY)
{
    KeyboardEditorRig rig;
    auto& store = rig.processor.getParameterStore();
    auto& fileMenu = fileMenuOf (rig);
    EXPECT_EQ (editItemsOf (fileMenu), "Undo (greyed) | Redo (greyed) | Randomise >");

    // sounds[k] holds the state after k edits; sounds[0] is the state before any edit.
    std::vector<Sound> sounds{ soundOf (store) };

    // A knob dragged: one step however many values the drag passes.
    auto& decay = rig.knob ("body_decay");
    SyntheticMouse mouse;
    const auto centre = SyntheticMouse::centreOf (decay);
    mouse.down (decay, centre);
    // Eight drag moves, 5 px apart up to 40 px above the centre, all within one mouse gesture.
    for (int y = 5; y <= 40; y += 5)
        mouse.drag (decay, centre - juce::Point<float> (0.0f, (float) y));
    mouse.up (decay, centre - juce::Point<float> (0.0f, 40.0f));
    ASSERT_NE (soundOf (store), sounds.back()) << "the drag moved nothing";
    sounds.push_back (soundOf (store));

    // A switch clicked.
    auto& oneShot = rig.button ("master_oneshot");
    // rig.click takes a point in the content's coordinates, so the switch's centre is converted
    // first.
    rig.click (rig.content().getLocalPoint (&oneShot, oneShot.getLocalBounds().getCentre()));
    ASSERT_NE (soundOf (store), sounds.back()) << "the click switched nothing";
    sounds.push_back (soundOf (store));

    // A preset picked from the FILE menu, then a randomised kick.
    const auto preset = fileItemOf (fileMenu, "Minimal Click");
    ASSERT_GE (preset, PresetDropDown::firstFileItem);
    fileMenu.handlePick (preset);
    sounds.push_back (soundOf (store));
    // sounds[3] is the preset's state; sounds[4] below is the randomised one.
    ASSERT_NE (sounds[3], sounds[2]);
    fileMenu.handlePick (PresetDropDown::randomiseEverythingItem);
    sounds.push_back (soundOf (store));
    ASSERT_NE (sounds[4], sounds[3]);
    // The Undo item names the latest step; Redo stays greyed because nothing has been undone yet.
    EXPECT_EQ (editItemsOf (fileMenu), "Undo Randomise Everything | Redo (greyed) | Randomise >");

    // The menu as it opens under FILE, kept as a picture.
    {
        auto& fileButton = *rig.wrapper<XmlButtonVM> ("master_file").getButton();
        // The count is taken before opening, so the popup is the component at index windows
        // afterwards.
        const auto windows = juce::Desktop::getInstance().getNumComponents();
        mouse.down (fileButton, SyntheticMouse::centreOf (fileButton));
        mouse.up (fileButton, SyntheticMouse::centreOf (fileButton));
        ASSERT_EQ (juce::Desktop::getInstance().getNumComponents(), windows + 1) << "the menu did not open";
        auto* menuWindow = juce::Desktop::getInstance().getComponent (windows);
        const auto picture = writeSnapshot (*menuWindow, "file-menu-with-undo");
        EXPECT_TRUE (hasDrawing (picture, picture.getBounds().reduced (4)));
        // The menu is closed and the loop run briefly, so the menu is gone before the undo keys
        // are pressed.
        EXPECT_TRUE (juce::PopupMenu::dismissAllActiveMenus());
        runMessageLoopFor (50);
    }

    // Four undos: the first brings back sounds[3], and the last brings back sounds[0]. Host calls
    // are cleared each time, so every undo must reach the host on its own.
    for (int step = 3; step >= 0; --step)
    {
        rig.host.calls.clear();
        ASSERT_TRUE (rig.press (juce::KeyPress ('z', ctrl, 0)));
        EXPECT_EQ (soundOf (store), sounds[(size_t) step]) << "after undoing to step " << step;
        EXPECT_FALSE (rig.host.calls.empty()) << "the host hears what undo changed";
    }
    rig.poll();
    EXPECT_FLOAT_EQ ((float) decay.getValue(), sounds[0].values[Param::bodyDecay]) << "the knob follows";
    // With all four steps undone, Undo greys out and Redo names the first step, the decay drag.
    EXPECT_EQ (editItemsOf (fileMenu), "Undo (greyed) | Redo Body Decay | Randomise >");

    // The two redo shortcuts alternate, so both must work; press k must restore sounds[k].
    const juce::KeyPress redoKeys[]{ { 'y', ctrl, 0 }, { 'z', ctrlShift, 0 }, { 'y', ctrl, 0 }, { 'z', ctrlShift, 0 } };
    for (size_t step = 1; step <= 4; ++step)
    {
        ASSERT_TRUE (rig.press (redoKeys[step - 1]));
        EXPECT_EQ (soundOf (store), sounds[step]) << "after redoing step " << step;
    }
}

TEST (EditHistoryInTheEditor, UndoReachesTheHostAsOneGesturePerValueAndOutlivesTheEditor)
{
    KeyboardEditorRig rig;
    auto& store = rig.processor.getParameterStore();
    auto& decay = rig.knob ("body_decay");
    // The knob needs the keyboard focus, so Page Up makes the change through the keys.
    ASSERT_TRUE (rig.tabTo (decay));
    const auto before = store.getValue (Param::bodyDecay);
    rig.press (juce::KeyPress::pageUpKey);
    ASSERT_NE (store.getValue (Param::bodyDecay), before);

    // The history stays with the processor when the editor closes and opens again.
    rig.editor.reset();
    // The new editor comes from the same processor, which is why the earlier step can still be
    // undone.
    rig.editor.reset (dynamic_cast<VellmarkKick7702AudioProcessorEditor*> (rig.processor.createEditor()));
    rig.editor->addToDesktop (0);
    rig.editor->setVisible (true);
    rig.editor->toFront (true);
    // Keys go nowhere until the new editor's content holds the focus.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.content().hasKeyboardFocus (true); }));

    rig.host.calls.clear();
    ASSERT_TRUE (rig.press (juce::KeyPress ('z', ctrl, 0)));
    EXPECT_EQ (store.getValue (Param::bodyDecay), before);
    // The undo must reach the host as exactly one gesture on the decay slot.
    EXPECT_EQ (rig.host.calls, HostGestures::oneGesture (rig.slotOf (Param::bodyDecay)));
}

TEST (EditHistoryInTheEditor, PicturesOfRandomisedKicks)
{
    DisplayRig rig;
    ASSERT_NE (rig.display, nullptr);
    const auto samples = KickRandomiser::findBankSamples (rig.processor.getPresetStoreList());
    // A fixed seed, so the three proposed kicks, and so the pictures, repeat from run to run.
    juce::Random random (42);
    for (int i = 1; i <= 3; ++i)
    {
        KickRandomiser::apply (KickRandomiser::propose (KickRandomiser::Kind::everything, random, samples),
                               rig.parameters());
        // Loads the new samples for the display render at once.
        rig.processor.getEngine().loadSamplesNow (KickEngine::displayRender);
        // The count of display renders before polling, so the assert proves a new render followed
        // the change.
        const auto renders = rig.renders();
        rig.poll();
        rig.tick();
        ASSERT_GT (rig.renders(), renders);
        const auto picture = writeSnapshot (*rig.display, "randomised-kick-" + juce::String (i), 2.0f);
        EXPECT_TRUE (hasDrawing (picture, picture.getBounds()));
    }
}
