/*
 * Decides whether the editor may take the keyboard focus for a component, and brings components
 * forward only grabbing the focus when the user already works in that window.
 */
#include "xmlgui/WindowFocus.h"

namespace WindowFocus
{
// True only when the focused component is the component's top-level window or lies inside it, and
// that window's peer has the system focus.
bool isInWindowOf (const juce::Component& component)
{
    const auto* focused = juce::Component::getCurrentlyFocusedComponent();
    auto* window = component.getTopLevelComponent();
    if (focused == nullptr || window == nullptr || (focused != window && ! window->isParentOf (focused)))
        return false;
    auto* peer = window->getPeer();
    return peer != nullptr && peer->isFocused();
}

void bringToFront (juce::Component& component) { component.toFront (isInWindowOf (component)); }
} // namespace WindowFocus
