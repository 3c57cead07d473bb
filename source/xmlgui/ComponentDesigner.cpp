#include "xmlgui/ComponentDesigner.h"

#include "xmlgui/ComponentPropertiesWindow.h"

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
    if (! (bool) designerMode.getValue())
    {
        setVisible (false);
        if (getParentComponent() != nullptr)
            getParentComponent()->removeChildComponent (this);
        return;
    }

    if (! element.isVisible())
        return;

    elementParent = element.getParentComponent();
    setVisible (true);
    // A vertical bar slider fills its whole area with its value box, which would swallow the
    // overlay's clicks: there the overlay goes on top.
    const auto* slider = dynamic_cast<const juce::Slider*> (&element);
    const auto onTop = slider != nullptr && slider->getSliderStyle() == juce::Slider::LinearBarVertical;
    element.addChildComponent (this, onTop ? -1 : 0);
    setBounds (element.getLocalBounds());
}

void ComponentDesigner::paint (juce::Graphics& g)
{
    const auto white = juce::Colour (0xffffffff);
    if (hovered)
    {
        g.fillAll (juce::Colour (0xff000000).withAlpha ((juce::uint8) 0x4c));
        g.setColour (white);
        g.drawRect (getLocalBounds(), 1);
        g.setFont (10.0f);
        g.drawText (element.getName(), getLocalBounds(), juce::Justification::centred, true);
    }
    else
    {
        g.setColour (white.withAlpha ((juce::uint8) 0x4c));
        g.drawRect (getLocalBounds(), 1);
    }

    // Alignment guides: the element's siblings that share its left edge or its top edge.
    if (elementParent == nullptr)
        return;

    g.setColour (juce::Colour (0xff008000).withAlpha ((juce::uint8) 0x40));
    for (auto* sibling : elementParent->getChildren())
    {
        if (sibling == &element)
            continue;
        if (sibling->getX() == element.getX() || sibling->getY() == element.getY())
            g.drawRect (getLocalArea (elementParent, sibling->getBounds()), 2);
    }
}

void ComponentDesigner::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void ComponentDesigner::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void ComponentDesigner::mouseDown (const juce::MouseEvent&)
{
    elementParent = element.getParentComponent();
    ComponentPropertiesWindow::showFor (owner, element);
    dragStart = element.getPosition();
    dragging = true;
}

void ComponentDesigner::mouseDrag (const juce::MouseEvent& event)
{
    if (! dragging)
        return;
    // The offset is measured in screen terms, so it stays right while the overlay moves
    // along with the element under the mouse.
    element.setTopLeftPosition (dragStart + event.getOffsetFromDragStart());
}

void ComponentDesigner::mouseUp (const juce::MouseEvent&) { dragging = false; }
