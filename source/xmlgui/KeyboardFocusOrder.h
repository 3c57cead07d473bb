#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// Where the keyboard works in the editor. The editor's content shows the keyboard one view at
// a time: the topmost shown view laid over it (a floating panel, a preset manager, a dialog,
// the tour, the welcome screen) or, when none is open, the main view, which is the content
// itself. Tab walks the controls of that view in reading order: top to bottom, then left to
// right, by where each control sits in the view.
namespace KeyboardFocusOrder
{
// Marks a component that lies over the content as a view of its own (and a keyboard focus
// container, so that the framework's own focus moves stay inside it too).
void markAsView (juce::Component& component);
[[nodiscard]] bool isView (const juce::Component& component);

// The view the keyboard works in: the topmost shown view inside the content, else the content.
[[nodiscard]] juce::Component& viewOf (juce::Component& content);

// The view that holds a component inside the content (the content for the main view).
[[nodiscard]] juce::Component& viewHolding (juce::Component& content, const juce::Component& component);

// Whether Tab stops at the component: it takes keyboard focus, is enabled and has a size.
[[nodiscard]] bool isControl (const juce::Component& component);

// The shown controls of a view in reading order. The controls of other views (a panel over it,
// a closed panel) are not the view's, and the parts of a control are not controls of their own.
[[nodiscard]] std::vector<juce::Component*> controlsOf (juce::Component& view);

// The control of the list that is or holds the component, or null.
[[nodiscard]] juce::Component* controlHolding (const std::vector<juce::Component*>& controls,
                                               const juce::Component* component);

// Where Tab (forward) or Shift+Tab goes from the focused component, round from the last control
// to the first; from outside the view's controls to its first (or last). Null for a view
// without controls.
[[nodiscard]] juce::Component* nextControl (juce::Component& view, const juce::Component* focused, bool forward);
} // namespace KeyboardFocusOrder

// The framework's focus traversal in the same order, for the editor's focus containers. A click
// on something that takes no focus (a panel's ground, a label) hands the focus on to the
// nearest view or the content rather than to the first control beside it, so that a Space
// pressed after such a click presses nothing.
class ReadingOrderTraverser final : public juce::ComponentTraverser
{
public:
    juce::Component* getDefaultComponent (juce::Component* parentComponent) override;
    juce::Component* getNextComponent (juce::Component* current) override;
    juce::Component* getPreviousComponent (juce::Component* current) override;
    std::vector<juce::Component*> getAllComponents (juce::Component* parentComponent) override;
};
