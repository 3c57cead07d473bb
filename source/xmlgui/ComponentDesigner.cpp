#include "xmlgui/ComponentDesigner.h"

ComponentDesigner::ComponentDesigner (juce::Component& elementToDesign, XmlComponentInterface& ownerToUse)
    : element (elementToDesign)
    , elementParent (elementToDesign.getParentComponent())
    , owner (ownerToUse)
{
    setName (element.getName() + "-designer");
    designerMode.setValue (false);
    designerMode.addListener (this);
}

ComponentDesigner::~ComponentDesigner()
{
    designerMode.removeListener (this);
    if (getParentComponent() != nullptr)
        getParentComponent()->removeChildComponent (this);
}

void ComponentDesigner::valueChanged (juce::Value&)
{
    if ((bool) designerMode.getValue())
    {
        if (! element.isVisible())
            return;
        setVisible (true);
        element.addChildComponent (this);
        setBounds (element.getLocalBounds());
    }
    else if (getParentComponent() != nullptr)
    {
        getParentComponent()->removeChildComponent (this);
    }
}

void ComponentDesigner::paint (juce::Graphics&) {}
void ComponentDesigner::mouseEnter (const juce::MouseEvent&) { repaint(); }
void ComponentDesigner::mouseExit (const juce::MouseEvent&) { repaint(); }
void ComponentDesigner::mouseDown (const juce::MouseEvent&) {}
void ComponentDesigner::mouseDrag (const juce::MouseEvent&) {}
void ComponentDesigner::mouseUp (const juce::MouseEvent&) {}
