#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The keys that open the menu of a focused selector, as a click does: Space and Enter. In the
// open menu the framework's own keys work: the arrows choose, Enter takes, Escape closes.
[[nodiscard]] inline bool opensMenu (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    return (code == juce::KeyPress::spaceKey || code == juce::KeyPress::returnKey)
           && ! key.getModifiers().isAnyModifierKeyDown();
}
