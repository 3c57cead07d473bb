/*
 * Checks how the editor handles the keyboard through KeyboardEditorRig. It covers the Tab and
 * Shift+Tab order over the main view and open panels, and arrow, page, Home and End steps on a
 * focused knob. It also covers Enter for value entry, Space for switches, buttons and selector
 * menus, Escape, editor-wide undo, keys left for the host, and where clicks and self-opened panels
 * put the focus. Most tests tab to a control, press keys, then check the parameter store, the
 * recorded host calls and which component holds the focus. A press that returns false is a key the
 * editor left unused.
 */
#include "core/EditHistory.h"
#include "editor/EditorKeys.h"
#include "editor/KeyboardEditorRig.h"
#include "params/ParameterNumbers.h"
#include "xmlgui/XmlPanel.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);

// Names components in failure messages; a null component prints as "nothing".
juce::String describe (const juce::Component* c) { return c == nullptr ? "nothing" : c->getName(); }
} // namespace

TEST (EditorKeyboard, TabWalksEveryKnobAndSwitchOfTheMainViewOnceInReadingOrder)
{
    KeyboardEditorRig rig;
    auto& content = rig.content();
    // The controls Tab must reach, in the expected order; at least 30, so an empty list cannot
    // pass.
    const auto expected = rig.reachableElementControls (content);
    ASSERT_GE (expected.size(), 30u);

    content.grabKeyboardFocus(); // a click on the editor's ground
    // The stops Tab passes through, starting from the editor's ground; the first stop must be the
    // first expected control.
    const auto round = rig.tabRound();
    ASSERT_FALSE (round.empty());
    EXPECT_EQ (round.front(), expected.front()) << describe (round.front());

    std::set<juce::Component*> seen;
    std::vector<juce::Component*> elementStops;
    for (auto* stop : round)
    {
        // insert returns false for a component already seen, so each stop may come only once.
        EXPECT_TRUE (seen.insert (stop).second) << "twice: " << describe (stop);
        // Nothing of a closed panel, the hidden second sample panel or the overlays.
        EXPECT_TRUE (stop->isShowing() && content.isParentOf (stop)) << describe (stop);
        // Only stops that are element controls are kept. Other stops may sit between them, but the
        // element controls must still come in the expected order.
        if (std::find (expected.begin(), expected.end(), stop) != expected.end())
            elementStops.push_back (stop);
    }
    EXPECT_EQ (elementStops, expected);

    // Shift+Tab walks the same round backwards.
    auto backwards = rig.tabRound (shift);
    ASSERT_EQ (backwards.size(), round.size());
    // The rotation and the reversal together turn a backwards walk into the forward order. For
    // example, D C B A rotates to A D C B, and reversing all but the first gives A B C D.
    std::rotate (backwards.begin(), backwards.end() - 1, backwards.end());
    std::reverse (backwards.begin() + 1, backwards.end());
    EXPECT_EQ (backwards, round);
}

TEST (EditorKeyboard, ArrowsPagesHomeAndEndStepTheFocusedKnobOneHostGestureAtATime)
{
    KeyboardEditorRig rig;
    auto& decay = rig.knob ("body_decay");
    ASSERT_TRUE (rig.tabTo (decay));
    // Starts the knob at mid-travel, so the steps below (at most 0.1, and summing to zero) never
    // reach an end.
    decay.setValue (decay.proportionOfLengthToValue (0.5), juce::sendNotificationSync);
    const auto slot = rig.slotOf (Param::bodyDecay);

    struct Case
    {
        juce::KeyPress key;
        double travel; // the change of the knob's position, in shares of its travel
    };
    // Arrows step 1% of the travel, Shift+arrows 0.1% and the page keys 10%.
    const Case cases[] = {
        { juce::KeyPress (juce::KeyPress::upKey), 0.01 },
        { juce::KeyPress (juce::KeyPress::rightKey), 0.01 },
        { juce::KeyPress (juce::KeyPress::downKey), -0.01 },
        { juce::KeyPress (juce::KeyPress::leftKey), -0.01 },
        { juce::KeyPress (juce::KeyPress::upKey, shift, 0), 0.001 },
        { juce::KeyPress (juce::KeyPress::downKey, shift, 0), -0.001 },
        { juce::KeyPress (juce::KeyPress::pageUpKey), 0.1 },
        { juce::KeyPress (juce::KeyPress::pageDownKey), -0.1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key.getTextDescription());
        rig.host.calls.clear();
        // Measured as a share of the knob's travel, so the expected steps hold whatever the knob's
        // value mapping.
        const auto before = decay.valueToProportionOfLength (rig.value (Param::bodyDecay));
        EXPECT_TRUE (rig.press (c.key));
        EXPECT_EQ (rig.host.calls, HostGestures::oneGesture (slot));
        EXPECT_NEAR (decay.valueToProportionOfLength (rig.value (Param::bodyDecay)) - before, c.travel, 1.0e-4);
        EXPECT_FLOAT_EQ (rig.value (Param::bodyDecay), (float) decay.getValue());
        EXPECT_EQ (rig.focused(), &decay);
    }

    // Home sets the minimum. Down then still returns true, so the key is used, but nothing moves.
    rig.press (juce::KeyPress::homeKey);
    EXPECT_FLOAT_EQ (rig.value (Param::bodyDecay), (float) decay.getMinimum());
    rig.host.calls.clear();
    EXPECT_TRUE (rig.press (juce::KeyPress::downKey));
    EXPECT_TRUE (rig.host.calls.empty()) << "a knob at its end moves nowhere and tells the host nothing";
    rig.press (juce::KeyPress::endKey);
    EXPECT_FLOAT_EQ (rig.value (Param::bodyDecay), (float) decay.getMaximum());
}

TEST (EditorKeyboard, EnterOpensTheKnobsValueEntryAndTheKnobKeepsTheKeysAfter)
{
    KeyboardEditorRig rig;
    auto& level = rig.knob ("master_level");
    ASSERT_TRUE (rig.tabTo (level));

    // Return opens a text field inside the knob and gives it the keys.
    EXPECT_TRUE (rig.press (juce::KeyPress::returnKey));
    auto* field = dynamic_cast<juce::TextEditor*> (rig.focused());
    ASSERT_NE (field, nullptr) << "the value entry has the keys";
    EXPECT_TRUE (level.isParentOf (field));

    rig.press (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 0)); // selects what it shows
    rig.type ("-12");
    rig.host.calls.clear();
    rig.press (juce::KeyPress::returnKey);
    // The field closes later through the message loop, so the test waits for it to lose the focus.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return dynamic_cast<juce::TextEditor*> (rig.focused()) == nullptr; }));
    // The typed -12 is stored as a gain of 10^(-12/20), about 0.251189.
    EXPECT_NEAR (rig.value (Param::masterLevel), 0.251189f, 1.0e-5f);
    EXPECT_EQ (rig.host.calls, HostGestures::oneGesture (rig.slotOf (Param::masterLevel)));

    EXPECT_EQ (rig.focused(), &level) << describe (rig.focused());
    EXPECT_TRUE (rig.press (juce::KeyPress::upKey));
    // Up raises the level from about 0.2512 to above 0.252, so the knob, not the closed field,
    // took the key.
    EXPECT_GT (rig.value (Param::masterLevel), 0.252f);
}

TEST (EditorKeyboard, SpaceTogglesSwitchesAndPressesButtonsAsAClickDoes)
{
    KeyboardEditorRig rig;

    auto& oneShot = rig.button ("master_oneshot");
    const auto before = rig.value (Param::masterOneShot);
    ASSERT_TRUE (rig.tabTo (oneShot));
    EXPECT_TRUE (rig.press (juce::KeyPress::spaceKey));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.value (Param::masterOneShot) != before; }));
    // The switch flips: a value below 0.5 before means it is on now.
    EXPECT_EQ (oneShot.getToggleState(), before < 0.5f);
    EXPECT_EQ (rig.host.calls, HostGestures::oneGesture (rig.slotOf (Param::masterOneShot)));

    // The layer switch: SAMPLE 2 shows the second layer's panel.
    auto& second = rig.wrapper<AttackEnableButton> ("attackoverlay_enable2");
    ASSERT_TRUE (rig.tabTo (second.getSelectButton()));
    rig.press (juce::KeyPress::spaceKey);
    // Only one layer's panel shows at a time: attack2 appears and attack hides.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.element ("attack2").isVisible(); }));
    EXPECT_FALSE (rig.element ("attack").isVisible());
    EXPECT_TRUE (second.isSelected());
}

// Each opener shows its panel; Tab then walks the panel alone, Escape closes it and the focus
// goes back to the opener, which is off again.
TEST (EditorKeyboard, PanelsAreViewsOfTheirOwnThatEscapeCloses)
{
    KeyboardEditorRig rig;
    // Each opener button maps to its own panel: master_edit to tweaks, master_wave to waveform and
    // master_info to options.
    for (const auto* opener : { "master_edit", "master_wave", "master_info" })
    {
        SCOPED_TRACE (opener);
        auto& button = rig.button (opener);
        auto& panel = rig.wrapper<XmlPanel> (opener == juce::String ("master_edit")   ? "tweaks"
                                             : opener == juce::String ("master_wave") ? "waveform"
                                                                                      : "options");
        ASSERT_TRUE (rig.tabTo (button));
        rig.press (juce::KeyPress::spaceKey);
        // Waits until the panel is visible at full alpha before walking Tab.
        ASSERT_TRUE (runMessageLoopUntil ([&] { return panel.isVisible() && panel.getAlpha() >= 1.0f; }));

        // While a panel is open, no stop may fall outside it.
        const auto round = rig.tabRound();
        for (auto* stop : round)
            EXPECT_TRUE (panel.isParentOf (stop)) << describe (stop) << " is outside the panel";
        std::vector<juce::Component*> elementStops;
        const auto expected = rig.reachableElementControls (panel);
        for (auto* stop : round)
            if (std::find (expected.begin(), expected.end(), stop) != expected.end())
                elementStops.push_back (stop);
        EXPECT_EQ (elementStops, expected);
        EXPECT_FALSE (round.empty());

        EXPECT_TRUE (rig.press (juce::KeyPress::escapeKey));
        ASSERT_TRUE (runMessageLoopUntil ([&] { return ! panel.isVisible(); }));
        // Escape both closes the panel and turns its opener off.
        EXPECT_FALSE (button.getToggleState());
        EXPECT_EQ (rig.focused(), &button) << describe (rig.focused());
    }

    EXPECT_FALSE (rig.press (juce::KeyPress::escapeKey)) << "with no panel open Escape is the host's";
}

TEST (EditorKeyboard, AKnobsKeysReachTheWidgetsBoundToIt)
{
    KeyboardEditorRig rig;
    ASSERT_TRUE (rig.tabTo (rig.button ("master_edit")));
    rig.press (juce::KeyPress::spaceKey);
    auto& cut = rig.knob ("tweaks_cut");
    auto& position = rig.knob ("tweaks_time");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return cut.isShowing(); }));
    ASSERT_EQ (rig.value (Param::tweaksCut), 0.0f);
    // Position stays disabled while Cut is 0, and one Up on Cut enables it.
    EXPECT_FALSE (position.isEnabled()) << "Position works only with some Cut";

    ASSERT_TRUE (rig.tabTo (cut));
    rig.press (juce::KeyPress::upKey);
    EXPECT_GT (rig.value (Param::tweaksCut), 0.0f);
    EXPECT_TRUE (position.isEnabled());
}

TEST (EditorKeyboard, SpaceOpensASelectorsMenuWhoseKeysChooseAndEscapeClosesOnlyTheMenu)
{
    KeyboardEditorRig rig;
    ASSERT_TRUE (rig.tabTo (rig.button ("master_edit")));
    rig.press (juce::KeyPress::spaceKey);
    auto& highPass = rig.wrapper<XmlMultiPopup> ("tweaks_hpf");
    auto& panel = rig.element ("tweaks");
    ASSERT_TRUE (runMessageLoopUntil ([&] { return highPass.isShowing(); }));
    ASSERT_TRUE (rig.tabTo (highPass));
    // Any modal component counts as the open menu.
    const auto menuOpen = [] { return juce::Component::getCurrentlyModalComponent() != nullptr; };

    const auto before = rig.value (Param::tweaksHpf);
    EXPECT_TRUE (rig.press (juce::KeyPress::spaceKey));
    ASSERT_TRUE (runMessageLoopUntil (menuOpen));
    rig.host.calls.clear();
    rig.press (juce::KeyPress::escapeKey);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! menuOpen(); }));
    // Gives any late effect of Escape time to show before the panel and the value are checked.
    runMessageLoopFor (50);
    EXPECT_TRUE (panel.isVisible()) << "Escape closed the menu only";
    EXPECT_EQ (rig.value (Param::tweaksHpf), before);
    EXPECT_TRUE (rig.host.calls.empty());
    EXPECT_EQ (rig.focused(), &highPass);

    // Enter opens it too; the arrows walk its items and Enter takes one: the next option.
    const auto& options = highPass.getOptions();
    // Wraps around: with 4 options and the current one at 3, next is 0.
    const auto next = (highPass.getCurrent() + 1) % (int) options.size();
    rig.press (juce::KeyPress::returnKey);
    ASSERT_TRUE (runMessageLoopUntil (menuOpen));
    // Presses Down next + 1 times, for example three presses for next = 2, since the count relies
    // on the first press lighting the first item.
    for (int i = 0; i <= next; ++i)
        rig.press (juce::KeyPress::downKey);
    rig.press (juce::KeyPress::returnKey);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.value (Param::tweaksHpf) != before; }));
    EXPECT_EQ (rig.value (Param::tweaksHpf), options[(size_t) next].value);
    EXPECT_EQ (highPass.getCurrent(), next);
    const auto slot = rig.slotOf (Param::tweaksHpf);
    // Host gestures are checked only when slotOf gives a slot of zero or more.
    if (slot >= 0)
        EXPECT_EQ (rig.host.calls, HostGestures::oneGesture (slot));
}

TEST (EditorKeyboard, KeysTheEditorDoesNotUseAreLeftForTheHost)
{
    KeyboardEditorRig rig;
    struct Case
    {
        const char* focus; // a key, or "" for the editor's ground
        juce::KeyPress key;
    };
    // A plain letter, Space, Ctrl+Up and F5 on a knob; Up on a switch; and Space, Home and Escape
    // on the ground must all go unused.
    const Case cases[] = {
        { "body_decay", juce::KeyPress ('q', {}, 'q') },
        { "body_decay", juce::KeyPress (juce::KeyPress::spaceKey) },
        { "body_decay", juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::ctrlModifier, 0) },
        { "body_decay", juce::KeyPress (juce::KeyPress::F5Key) },
        { "master_oneshot", juce::KeyPress (juce::KeyPress::upKey) },
        { "", juce::KeyPress (juce::KeyPress::spaceKey) },
        { "", juce::KeyPress (juce::KeyPress::homeKey) },
        { "", juce::KeyPress (juce::KeyPress::escapeKey) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.focus) + " " + c.key.getTextDescription());
        if (juce::String (c.focus).isEmpty())
            rig.content().grabKeyboardFocus();
        else
            ASSERT_TRUE (rig.tabTo (rig.element (c.focus)));
        // The decay value is kept, so any key that changed it fails even without a host call.
        const auto values = rig.processor.getParameterStore().getValue (Param::bodyDecay);
        rig.host.calls.clear();
        EXPECT_FALSE (rig.press (c.key));
        // Lets anything the key queued run before the host calls are checked.
        runMessageLoopFor (20);
        EXPECT_TRUE (rig.host.calls.empty());
        EXPECT_EQ (rig.processor.getParameterStore().getValue (Param::bodyDecay), values);
    }
}

// The editor-wide shortcuts (here undo) work from the main view and from a panel, after the
// focused control: a text field keeps its own.
TEST (EditorKeyboard, AnEditorWideShortcutWorksWhereverTheFocusIsInTheEditor)
{
    KeyboardEditorRig rig;
    auto& store = rig.processor.getParameterStore();
    auto& history = rig.processor.getEditHistory();
    const auto original = store.getValue (Param::bodyDecay);
    // Each value is its own step, so each undo goes back one value: 500, then 400, 300 and 200.
    const float edits[]{ 200.0f, 300.0f, 400.0f, 500.0f };
    for (const auto value : edits)
    {
        const EditHistory::ScopedStep step (&history, "Body Decay");
        store.setValue (Param::bodyDecay, value);
    }
    // commandModifier is Ctrl on Windows and Linux and Cmd on macOS, so one key press serves every
    // platform.
    const juce::KeyPress undo ('z', juce::ModifierKeys::commandModifier, 0);

    // The three undos come from the ground, from a knob, and from a knob inside an open panel.
    rig.content().grabKeyboardFocus();
    EXPECT_TRUE (rig.press (undo));
    EXPECT_EQ (store.getValue (Param::bodyDecay), 400.0f);
    ASSERT_TRUE (rig.tabTo (rig.knob ("body_decay")));
    EXPECT_TRUE (rig.press (undo));
    EXPECT_EQ (store.getValue (Param::bodyDecay), 300.0f);
    ASSERT_TRUE (rig.tabTo (rig.button ("master_edit")));
    rig.press (juce::KeyPress::spaceKey);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.knob ("tweaks_punch").isShowing(); }));
    ASSERT_TRUE (rig.tabTo (rig.knob ("tweaks_punch")));
    EXPECT_TRUE (rig.press (undo));
    EXPECT_EQ (store.getValue (Param::bodyDecay), 200.0f);

    rig.press (juce::KeyPress::returnKey); // the value entry: its own undo
    ASSERT_NE (dynamic_cast<juce::TextEditor*> (rig.focused()), nullptr);
    rig.type ("7");
    rig.press (undo);
    // In the text field the undo keys stay with the field, so the history keeps its last step at
    // 200, not the original value.
    EXPECT_EQ (store.getValue (Param::bodyDecay), 200.0f);
    EXPECT_NE (store.getValue (Param::bodyDecay), original);
}

// The real pointer's click gives the keys to the control under it, or to the editor itself
// where it lands on no control, never to a control beside the click.
TEST (EditorKeyboard, AClickGivesTheKeysToTheClickedControlOrToTheEditor)
{
    KeyboardEditorRig rig;
    auto& content = rig.content();
    auto& decay = rig.knob ("body_decay");
    struct Case
    {
        juce::Point<int> at;
        juce::Component* expected;
    };
    // Converts a control's centre into the content's coordinates, the space rig.click uses.
    const auto centreOf = [&] (juce::Component& c)
    { return content.getLocalPoint (&c, c.getLocalBounds().getCentre()); };
    // The first point of the main view where a click lands on a panel itself.
    const auto panelGround = [&]
    {
        // Scans a 3-pixel grid, row by row, and returns the first point whose topmost component is
        // a panel.
        for (int y = 0; y < content.getHeight(); y += 3)
            for (int x = 0; x < content.getWidth(); x += 3)
                if (dynamic_cast<XmlPanel*> (content.getComponentAt (x, y)) != nullptr)
                    return juce::Point<int> (x, y);
        // Fails the test but still returns a point, (0, 0), so the case table can be built.
        ADD_FAILURE() << "no panel's ground in the main view";
        return juce::Point<int>();
    };
    const Case cases[] = {
        { centreOf (decay), &decay }, { centreOf (rig.button ("master_oneshot")), &rig.button ("master_oneshot") },
        { panelGround(), &content }, // a panel's ground, beside its controls
        { { 196, 600 }, &content },  // the output meter
        { { 110, 210 }, &content },  // the waveform display
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.at.toString());
        rig.click (c.at);
        // Lets the click's focus change settle before the focus is checked.
        runMessageLoopFor (20);
        EXPECT_EQ (rig.focused(), c.expected)
            << describe (rig.focused()) << " " << (rig.focused() ? typeid (*rig.focused()).name() : "");
    }
}

// Panels, errors and questions that come up by themselves leave the keyboard where it is, with
// the host; they take it only from inside the editor's own window.
TEST (EditorKeyboard, WhatTheEditorShowsByItselfTakesNoKeysFromAnotherWindow)
{
    KeyboardEditorRig rig;
    // A second focusable desktop window, which must hold the keys before the editor shows anything
    // by itself.
    juce::Component host;
    host.setWantsKeyboardFocus (true);
    host.setBounds (400, 20, 200, 200);
    host.addToDesktop (0);
    host.setVisible (true);
    host.toFront (true);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return host.hasKeyboardFocus (false); }));

    // Opens the tweaks panel by a message to the store rather than by a key or a click, then
    // raises a notice.
    rig.store().sendMessageFromEditor (PMsgFloat (PMsg::change, rig.store().getKeyIndex ("master_edit"), 1.0f));
    rig.store().sendNotice ("Something failed while you were away");
    // Gives the panel and the notice time to appear.
    runMessageLoopFor (100);
    EXPECT_TRUE (rig.element ("tweaks").isVisible());
    EXPECT_TRUE (host.hasKeyboardFocus (false)) << describe (rig.focused());
    // The window's peer must keep the platform's focus too, not only the component.
    EXPECT_TRUE (host.getPeer()->isFocused());
}
