#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The editor lives in a window of the host. Taking the keyboard focus takes the system's
// keyboard from the host too, so the editor moves the focus only where the user already works
// in its window (having clicked into it): panels, dialogs and questions that come up by
// themselves (a preset's panel, an error, a host loading a project) leave the host its keys.
namespace WindowFocus
{
// Whether the keyboard focus is in the window that holds the component, and that window has
// the system's keyboard.
[[nodiscard]] bool isInWindowOf (const juce::Component& component);

// Brings the component to the front of its siblings, taking the keyboard focus only when the
// focus already is in its window.
void bringToFront (juce::Component& component);
} // namespace WindowFocus
