#include "xmlgui/XmlPanel.h"

#include "params/EditorParameterStore.h"
#include "xmlgui/ComponentDesigner.h"
#include "xmlgui/KeyboardFocusOrder.h"
#include "xmlgui/WindowFocus.h"

XmlPanel::XmlPanel() = default;

XmlPanel::~XmlPanel()
{
    animator.cancelAllAnimations (false);
    closeButton.removeListener (this);
}

void XmlPanel::configure (const juce::XmlElement& element, juce::Component* parent)
{
    configureCommon (this, element);
    panelName = element.getStringAttribute ("name");

    for (const auto* child : element.getChildIterator())
    {
        const auto& tag = child->getTagName();
        if (tag.equalsIgnoreCase ("autosize"))
            autosize = true;
        else if (tag.equalsIgnoreCase ("floating"))
            floating = true;
        else if (tag.equalsIgnoreCase ("hidelabel"))
            showLabel = false;
        else if (tag.equalsIgnoreCase ("thudmorbodyrender"))
            renderMode = RenderMode::body;
        else if (tag.equalsIgnoreCase ("thudmoreditrender"))
            renderMode = RenderMode::edit;
    }

    if (floating)
    {
        setVisible (false);
        if (parent != nullptr)
            parent->addChildComponent (this);
        shadower.setOwner (this);
        // An open floating panel is the view the keyboard works in; Escape closes it, so Tab
        // passes its X by.
        KeyboardFocusOrder::markAsView (*this);
        closeButton.setWantsKeyboardFocus (false);
        closeButton.addListener (this);
        addAndMakeVisible (closeButton);
        closeButton.setBounds (5, 4, 9, 9);
    }
    else
    {
        setVisible (true);
        if (parent != nullptr)
            parent->addAndMakeVisible (this);
    }
}

void XmlPanel::handleMessage (const PMsg& message)
{
    const auto on = message.isFloat() && message.getBool();
    // The poll refreshes bound values all the time; a refresh that changes nothing must not
    // move or redraw the panel.
    if (message.kind == PMsg::refresh && on == isVisible())
        return;

    if (on)
        show();
    else
        hide();
}

void XmlPanel::fadeInToFront (juce::Component& panel, juce::ComponentAnimator& animator, int milliseconds)
{
    const bool fullyShown = panel.isVisible() && panel.getAlpha() >= 1.0f && ! animator.isAnimating (&panel);
    if (! fullyShown)
    {
        if (! panel.isVisible())
            panel.setAlpha (0.0f);
        panel.setVisible (true);
        animator.animateComponent (&panel, panel.getBounds(), 1.0f, milliseconds, false, 1.0, 1.0);
    }
    WindowFocus::bringToFront (panel);
}

std::unique_ptr<juce::ComponentTraverser> XmlPanel::createKeyboardFocusTraverser()
{
    return std::make_unique<ReadingOrderTraverser>();
}

void XmlPanel::show() { fadeInToFront (*this, animator, fadeInMs); }

void XmlPanel::hide()
{
    if (! isVisible())
        return;
    animator.cancelAnimation (this, false);
    // The framework fades a picture of the panel while the panel itself is already hidden.
    animator.fadeOut (this, fadeOutMs);
    setVisible (false);
}

void XmlPanel::buttonClicked (juce::Button*)
{
    animator.cancelAnimation (this, false);
    setVisible (false);
    if (store != nullptr)
        store->sendString (keyIndex, "Closed");
}

void XmlPanel::childrenChanged() { fitToChildren(); }

void XmlPanel::childBoundsChanged (juce::Component*) { fitToChildren(); }

void XmlPanel::fitToChildren()
{
    if (! autosize)
        return;

    int right = 0;
    int bottom = 0;
    for (auto* child : getChildren())
    {
        // The designer's overlay covers the panel itself; it must not grow it.
        if (child == getDesigner())
            continue;
        right = std::max (right, child->getRight());
        bottom = std::max (bottom, child->getBottom());
    }
    setSize (right, bottom + 4);
}
