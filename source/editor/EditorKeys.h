#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <utility>
#include <vector>

// The editor's own keys, in one place. A key goes first to the control that has the focus (a
// knob's arrows, a selector's Space, a text field's typing); what the control leaves comes here,
// whether the focus is in the main view or in one of its panels: Tab and Shift+Tab walk the
// controls of the visible view (KeyboardFocusOrder), Escape closes the open panel or preset
// manager, Space presses the focused button. Editor-wide shortcuts join with `add` and then work
// whenever the editor or one of its panels has the keyboard focus. A key no one uses goes on
// (in a host, to the host).
class EditorKeys final : public juce::KeyListener, private juce::FocusChangeListener
{
public:
    // Returns whether it used the key.
    using Action = std::function<bool()>;

    // Listens to the keys that reach the content, which it then needs as the editor's focus
    // container (it takes the focus itself when a click lands on no control).
    explicit EditorKeys (juce::Component& content);
    ~EditorKeys() override;

    // The action runs for the key, matched with its modifiers, when the actions added before it
    // for the same key passed it on.
    void add (const juce::KeyPress& key, Action action);

    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    bool keyStateChanged (bool isKeyDown, juce::Component* origin) override;

private:
    bool moveFocus (bool forward);
    bool closeView();
    bool pressFocusedButton();
    void globalFocusChanged (juce::Component* focused) override;

    juce::Component& content;
    std::vector<std::pair<juce::KeyPress, Action>> actions;
    // The control the main view had last: Escape takes the focus back there from a panel.
    juce::Component::SafePointer<juce::Component> lastMainControl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorKeys)
};
