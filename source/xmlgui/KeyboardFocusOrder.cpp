/*
 * Orders Tab movement by where controls sit on screen. collectControls walks a view's shown
 * children, keeping controls with their top-left corner in view coordinates. It does not descend
 * into controls or into nested views. controlsOf sorts that list by row, then column. nextControl
 * steps through the list and wraps round at the ends. ReadingOrderTraverser steps in the same
 * order but inside the framework's focus container, and it gives null at either end. topmostViewIn
 * and viewHolding find the view that owns the keyboard, using the property that markAsView sets.
 */
#include "xmlgui/KeyboardFocusOrder.h"

#include <algorithm>

namespace
{
const juce::Identifier viewProperty ("keyboardView");

struct Placed
{
    juce::Point<int> position;
    juce::Component* control;
};

// Positions are taken relative to the view being collected and not to each child's parent, so
// controls nested in plain containers still sort against each other in one coordinate space.
void collectControls (juce::Component& parent, juce::Component& view, std::vector<Placed>& found)
{
    for (auto* child : parent.getChildren())
    {
        // A hidden subtree contributes nothing, and a nested view is skipped whole because its
        // controls belong to that view.
        if (! child->isVisible() || KeyboardFocusOrder::isView (*child))
            continue;
        // Recursion stops at a control, so a control's own focusable parts never become separate
        // Tab stops.
        if (KeyboardFocusOrder::isControl (*child))
            found.push_back ({ view.getLocalPoint (child, juce::Point<int>()), child });
        else
            collectControls (*child, view, found);
    }
}

juce::Component* topmostViewIn (juce::Component& parent)
{
    // Children are scanned last to first, so later children are checked before earlier ones. Each
    // child's subtree is searched before the next sibling is tried.
    for (auto i = parent.getNumChildComponents(); --i >= 0;)
    {
        auto* child = parent.getChildComponent (i);
        if (! child->isVisible())
            continue;
        if (KeyboardFocusOrder::isView (*child))
            return child;
        // A view buried inside an ordinary container still counts. The search does not look inside
        // a view once it has been found.
        if (auto* inside = topmostViewIn (*child))
            return inside;
    }
    return nullptr;
}

// The focus container a component's framework traversal runs in.
juce::Component* containerOf (juce::Component* component)
{
    if (component == nullptr)
        return nullptr;
    if (auto* container = component->findKeyboardFocusContainer())
        return container;
    // A component outside any focus container falls back to its top-level component, so the whole
    // window is ordered.
    return component->getTopLevelComponent();
}

juce::Component* stepFrom (juce::Component* current, bool forward)
{
    auto* container = containerOf (current);
    if (container == nullptr)
        return nullptr;
    // The list is rebuilt on every step, so controls that were shown, hidden or moved since the
    // last Tab are taken into account.
    const auto controls = KeyboardFocusOrder::controlsOf (*container);
    // The focused component may be a part inside a control, so it is first mapped to the control
    // that holds it. A component that no control holds yields null, which find never matches, so
    // the step returns null.
    const auto* holder = KeyboardFocusOrder::controlHolding (controls, current);
    const auto found = std::find (controls.begin(), controls.end(), holder);
    if (found == controls.end())
        return nullptr;
    // Unlike nextControl, this does not wrap round; the first and last controls give null.
    if (forward)
        return found + 1 == controls.end() ? nullptr : *(found + 1);
    return found == controls.begin() ? nullptr : *(found - 1);
}
} // namespace

namespace KeyboardFocusOrder
{
void markAsView (juce::Component& component)
{
    // The flag is a component property, so any component can be marked without being a special
    // type.
    component.getProperties().set (viewProperty, true);
    // The view also becomes a keyboard focus container, which makes containerOf stop at it for
    // anything inside.
    component.setFocusContainerType (juce::Component::FocusContainerType::keyboardFocusContainer);
}

// An unmarked component has no such property, and the empty value reads as false.
bool isView (const juce::Component& component) { return component.getProperties()[viewProperty]; }

juce::Component& viewOf (juce::Component& content)
{
    auto* view = topmostViewIn (content);
    return view != nullptr ? *view : content;
}

juce::Component& viewHolding (juce::Component& content, const juce::Component& component)
{
    // The walk starts at the parent, so a view is never its own holder. It stops at the content,
    // and it also reaches the content's answer for a component that lies outside the content.
    for (auto* c = component.getParentComponent(); c != nullptr && c != &content; c = c->getParentComponent())
        if (isView (*c))
            return *c;
    return content;
}

bool isControl (const juce::Component& component)
{
    // Views are excluded even when they take focus themselves, so a panel is never a Tab stop.
    return component.getWantsKeyboardFocus() && component.isEnabled() && ! component.getBounds().isEmpty()
           && ! isView (component);
}

std::vector<juce::Component*> controlsOf (juce::Component& view)
{
    std::vector<Placed> found;
    collectControls (view, view, found);
    // Stable, so that controls at the same place keep the order in which they were built.
    std::stable_sort (found.begin(), found.end(),
                      [] (const Placed& a, const Placed& b) {
                          // Rows must match exactly. Controls at (10,40), (200,20) and (5,20) go
                          // (5,20), (200,20), (10,40), and a control one pixel lower than its
                          // neighbour sorts after the whole row.
                          return a.position.y != b.position.y ? a.position.y < b.position.y
                                                              : a.position.x < b.position.x;
                      });
    std::vector<juce::Component*> controls;
    controls.reserve (found.size());
    for (const auto& placed : found)
        controls.push_back (placed.control);
    return controls;
}

juce::Component* controlHolding (const std::vector<juce::Component*>& controls, const juce::Component* component)
{
    for (auto* control : controls)
        if (control == component || control->isParentOf (component))
            return control;
    return nullptr;
}

juce::Component* nextControl (juce::Component& view, const juce::Component* focused, bool forward)
{
    const auto controls = controlsOf (view);
    if (controls.empty())
        return nullptr;

    // A focus that is outside the list maps to null, which falls through to the wrap-round start
    // below.
    const auto found = std::find (controls.begin(), controls.end(), controlHolding (controls, focused));
    if (found == controls.end())
        return forward ? controls.front() : controls.back();
    if (forward)
        return found + 1 == controls.end() ? controls.front() : *(found + 1);
    return found == controls.begin() ? controls.back() : *(found - 1);
}
} // namespace KeyboardFocusOrder

// No default component is offered, so gaining focus picks no control by itself.
juce::Component* ReadingOrderTraverser::getDefaultComponent (juce::Component*) { return nullptr; }

juce::Component* ReadingOrderTraverser::getNextComponent (juce::Component* current) { return stepFrom (current, true); }

juce::Component* ReadingOrderTraverser::getPreviousComponent (juce::Component* current)
{
    return stepFrom (current, false);
}

std::vector<juce::Component*> ReadingOrderTraverser::getAllComponents (juce::Component* parentComponent)
{
    // A null parent gives an empty list rather than a crash.
    return parentComponent != nullptr ? KeyboardFocusOrder::controlsOf (*parentComponent)
                                      : std::vector<juce::Component*>();
}
