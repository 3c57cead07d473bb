/*
 * Takes the element's common settings and joins the parent; clicks pass to its children, never to
 * itself.
 */
#include "xmlgui/XmlPlaceholder.h"

void XmlPlaceholder::configure (const juce::XmlElement& element, juce::Component* parent)
{
    configureCommon (this, element);
    setInterceptsMouseClicks (false, true);
    setVisible (true);
    if (parent != nullptr)
        parent->addAndMakeVisible (this);
}
