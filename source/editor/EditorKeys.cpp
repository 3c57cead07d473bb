/*
 * Routes the keys that reach the editor's content component to a list of shortcut actions and
 * tells the focus ring whenever a key goes down. The constructor makes the content a keyboard
 * focus container, listens to its keys and to focus changes across the desktop, and adds Tab,
 * Shift+Tab, Escape and Space before any caller's shortcuts. The destructor removes both
 * listeners. The focus listener records the last control focused in the main view, and the Escape
 * action returns the focus there when it closes a panel.
 */
#include "editor/EditorKeys.h"

#include "xmlgui/CloseButton.h"
#include "xmlgui/FocusRing.h"
#include "xmlgui/KeyboardFocusOrder.h"

EditorKeys::EditorKeys (juce::Component& contentToServe)
    : content (contentToServe)
{
    content.setWantsKeyboardFocus (true);
    content.setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
    content.addKeyListener (this);
    juce::Desktop::getInstance().addFocusChangeListener (this);

    // Added first, so for these keys a shortcut added later runs only when the built-in action
    // returns false.
    add (juce::KeyPress (juce::KeyPress::tabKey), [this] { return moveFocus (true); });
    add (juce::KeyPress (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier, 0),
         [this] { return moveFocus (false); });
    add (juce::KeyPress (juce::KeyPress::escapeKey), [this] { return closeView(); });
    add (juce::KeyPress (juce::KeyPress::spaceKey), [this] { return pressFocusedButton(); });
}

EditorKeys::~EditorKeys()
{
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    content.removeKeyListener (this);
}

void EditorKeys::add (const juce::KeyPress& key, Action action) { actions.emplace_back (key, std::move (action)); }

bool EditorKeys::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    // Actions are tried in the order they were added. The first matching one that returns true
    // takes the key. If none does, false lets the key go on; for example, Tab with no control to
    // move to.
    for (const auto& [shortcut, action] : actions)
        if (shortcut == key && action())
            return true;
    return false;
}

bool EditorKeys::keyStateChanged (bool isKeyDown, juce::Component*)
{
    // Every key that goes down in the editor passes here first, whoever uses it after.
    if (isKeyDown)
        FocusRing::keyboardUsed();
    // Only watches keys going down, and never claims one.
    return false;
}

bool EditorKeys::moveFocus (bool forward)
{
    auto* next = KeyboardFocusOrder::nextControl (KeyboardFocusOrder::viewOf (content),
                                                  juce::Component::getCurrentlyFocusedComponent(), forward);
    // No control to move to (for example, a view with none), so Tab goes on unused.
    if (next == nullptr)
        return false;
    FocusRing::keyboardUsed();
    next->grabKeyboardFocus();
    return true;
}

bool EditorKeys::closeView()
{
    auto& view = KeyboardFocusOrder::viewOf (content);
    // When the view found is the content itself, there is no panel for Escape to close.
    if (&view == &content)
        return false;

    CloseButton* close = nullptr;
    // Only direct, visible children count; if several match, the last one in child order is
    // clicked.
    for (auto* child : view.getChildren())
        if (auto* button = dynamic_cast<CloseButton*> (child); button != nullptr && button->isVisible())
            close = button;
    if (close == nullptr)
        return false;

    FocusRing::keyboardUsed();
    // Back to where the user was before the panel opened, then closed as its X closes it.
    if (lastMainControl != nullptr && lastMainControl->isShowing() && KeyboardFocusOrder::isControl (*lastMainControl))
        lastMainControl->grabKeyboardFocus();
    else
        content.grabKeyboardFocus();
    close->triggerClick();
    return true;
}

bool EditorKeys::pressFocusedButton()
{
    auto* button = dynamic_cast<juce::Button*> (juce::Component::getCurrentlyFocusedComponent());
    // A button focused outside the content, or a disabled one, leaves Space unused.
    if (button == nullptr || ! content.isParentOf (button) || ! button->isEnabled())
        return false;
    FocusRing::keyboardUsed();
    // The click's own path: a switch toggles, a trigger fires, a menu button opens its menu.
    button->triggerClick();
    return true;
}

void EditorKeys::globalFocusChanged (juce::Component* focused)
{
    // Records only controls whose holding view is the content itself, so focus inside a panel
    // never replaces the main-view control. The SafePointer reads as null once that control is
    // deleted.
    if (focused != nullptr && content.isParentOf (focused) && KeyboardFocusOrder::isControl (*focused)
        && &KeyboardFocusOrder::viewHolding (content, *focused) == &content)
        lastMainControl = focused;
}
