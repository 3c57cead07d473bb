#include "xmlgui/KeyboardFocusOrder.h"

#include <gtest/gtest.h>

namespace
{
class Part final : public juce::Component
{
public:
    Part (juce::Component& parent, juce::Rectangle<int> bounds, bool takesKeys)
    {
        setWantsKeyboardFocus (takesKeys);
        setBounds (bounds);
        parent.addAndMakeVisible (this);
    }
};

using Controls = std::vector<juce::Component*>;

// A main view with two rows of controls, a panel of its own, a control with a focusable part
// inside, things Tab must pass by, and two views laid over it.
struct Layout
{
    juce::Component content;
    Part right{ content, { 100, 10, 20, 20 }, true };
    Part left{ content, { 10, 10, 20, 20 }, true };
    Part panel{ content, { 0, 50, 200, 100 }, false };
    Part inPanel{ panel, { 5, 5, 20, 20 }, true };    // (5, 55) in the content
    Part composite{ panel, { 0, 60, 60, 20 }, true }; // (0, 110)
    Part compositePart{ composite, { 2, 2, 10, 10 }, true };
    Part hiddenHolder{ content, { 0, 160, 50, 50 }, false };
    Part insideHidden{ hiddenHolder, { 0, 0, 10, 10 }, true };
    Part disabled{ content, { 0, 220, 20, 20 }, true };
    Part empty{ content, { 0, 240, 0, 20 }, true };
    Part lower{ content, { 0, 300, 200, 100 }, false };
    Part lowerSecond{ lower, { 5, 40, 20, 20 }, true };
    Part lowerFirst{ lower, { 10, 10, 20, 20 }, true };
    Part upper{ content, { 0, 300, 200, 100 }, true };
    Part upperOnly{ upper, { 50, 50, 20, 20 }, true };

    Layout()
    {
        content.setSize (222, 750);
        hiddenHolder.setVisible (false);
        disabled.setEnabled (false);
        for (auto* view : { &lower, &upper })
        {
            KeyboardFocusOrder::markAsView (*view);
            view->setVisible (false);
        }
    }
};
} // namespace

TEST (KeyboardFocusOrder, WalksTheShownControlsOfTheTopmostViewInReadingOrder)
{
    Layout layout;
    auto& content = layout.content;
    const Controls mainControls{ &layout.left, &layout.right, &layout.inPanel, &layout.composite };

    EXPECT_EQ (&KeyboardFocusOrder::viewOf (content), &content);
    EXPECT_EQ (KeyboardFocusOrder::controlsOf (content), mainControls);

    // Views over the content take the keyboard in turn, the topmost first; a view is no control.
    layout.lower.setVisible (true);
    EXPECT_EQ (&KeyboardFocusOrder::viewOf (content), &layout.lower);
    EXPECT_EQ (KeyboardFocusOrder::controlsOf (layout.lower), (Controls{ &layout.lowerFirst, &layout.lowerSecond }));
    EXPECT_EQ (KeyboardFocusOrder::controlsOf (content), mainControls);
    layout.upper.setVisible (true);
    EXPECT_EQ (&KeyboardFocusOrder::viewOf (content), &layout.upper);
    layout.lower.toFront (false);
    EXPECT_EQ (&KeyboardFocusOrder::viewOf (content), &layout.lower);
    layout.lower.setVisible (false);
    EXPECT_EQ (&KeyboardFocusOrder::viewOf (content), &layout.upper);

    EXPECT_EQ (&KeyboardFocusOrder::viewHolding (content, layout.upperOnly), &layout.upper);
    EXPECT_EQ (&KeyboardFocusOrder::viewHolding (content, layout.compositePart), &content);
}

TEST (KeyboardFocusOrder, TabGoesRoundAndAPartCountsAsItsControl)
{
    Layout layout;
    auto& content = layout.content;
    struct Step
    {
        const juce::Component* from;
        bool forward;
        const juce::Component* to;
    };
    const Step steps[] = {
        { nullptr, true, &layout.left },       // from outside the view: its first control
        { nullptr, false, &layout.composite }, // ... or, backwards, its last
        { &content, true, &layout.left },
        { &layout.left, true, &layout.right },
        { &layout.right, false, &layout.left },
        { &layout.composite, true, &layout.left },     // round from the last to the first
        { &layout.left, false, &layout.composite },    // ... and back
        { &layout.compositePart, true, &layout.left }, // a part moves on as its control does
        { &layout.compositePart, false, &layout.inPanel },
        { &layout.lowerFirst, true, &layout.left }, // a control of a closed view is outside
    };
    for (const auto& step : steps)
        EXPECT_EQ (KeyboardFocusOrder::nextControl (content, step.from, step.forward), step.to)
            << (step.from != nullptr ? step.from->getBounds().toString() : "nothing") << (step.forward ? " +" : " -");

    juce::Component bare;
    EXPECT_EQ (KeyboardFocusOrder::nextControl (bare, nullptr, true), nullptr);
}
