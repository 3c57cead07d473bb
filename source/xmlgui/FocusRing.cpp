#include "xmlgui/FocusRing.h"

#include "xmlgui/KeyboardFocusOrder.h"

namespace
{
bool showing = false;

void setShowing (bool shouldShow)
{
    if (showing == shouldShow)
        return;
    showing = shouldShow;
    // The ring lies over the focused control, as a sibling drawn above it.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        if (auto* parent = focused->getParentComponent())
            parent->repaint (focused->getBounds());
}
} // namespace

FocusRing::FocusRing (juce::Component& contentToWatch)
    : content (contentToWatch)
{
    juce::Desktop::getInstance().addFocusChangeListener (this);
    content.addMouseListener (this, true);
}

FocusRing::~FocusRing()
{
    content.removeMouseListener (this);
    juce::Desktop::getInstance().removeFocusChangeListener (this);
}

bool FocusRing::isShowing() noexcept { return showing; }

void FocusRing::keyboardUsed() { setShowing (true); }

void FocusRing::mouseUsed() { setShowing (false); }

void FocusRing::globalFocusChanged (juce::Component* focused)
{
    // Listeners hear of the new focus before the framework makes its outline, so every control
    // that comes to have the focus gets one, whichever part of the editor made it.
    if (focused != nullptr && content.isParentOf (focused) && KeyboardFocusOrder::isControl (*focused))
        focused->setHasFocusOutline (true);
}

void FocusRing::mouseDown (const juce::MouseEvent&) { mouseUsed(); }
