/*
 * Configures an empty component that lets clicks on its own area through while its child elements
 * still receive theirs.
 */
#include "xmlgui/XmlTransparentPanel.h"

XmlTransparentPanel::XmlTransparentPanel() { setInterceptsMouseClicks (false, true); }

void XmlTransparentPanel::configure (const juce::XmlElement& element, juce::Component* parent)
{
    configureCommon (this, element);
    setVisible (true);
    if (parent != nullptr)
        parent->addAndMakeVisible (this);
}
