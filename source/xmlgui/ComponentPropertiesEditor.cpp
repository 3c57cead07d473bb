/*
 * Builds the properties panel from five Values seeded with the element's name, size and position
 * at construction, with one text field per value. The editor listens to all five, but any edit
 * only reapplies the width and height fields to the element, keeping its current position.
 */
#include "xmlgui/ComponentPropertiesEditor.h"

ComponentPropertiesEditor::ComponentPropertiesEditor (XmlComponentInterface& ownerToUse, juce::Component& elementToEdit)
    : name (elementToEdit.getName())
    , width (elementToEdit.getWidth())
    , height (elementToEdit.getHeight())
    , x (elementToEdit.getX())
    , y (elementToEdit.getY())
    , owner (ownerToUse)
    , element (&elementToEdit)
{
    juce::Array<juce::PropertyComponent*> fields;
    fields.add (new juce::TextPropertyComponent (name, "Name", 20, false));
    fields.add (new juce::TextPropertyComponent (width, "Width", 6, false));
    fields.add (new juce::TextPropertyComponent (height, "Height", 6, false));
    fields.add (new juce::TextPropertyComponent (x, "X", 6, false));
    fields.add (new juce::TextPropertyComponent (y, "Y", 6, false));
    panel.addProperties (fields);
    addAndMakeVisible (panel);

    // Listening starts only after the fields are built; the destructor removes the same five
    // listeners.
    for (auto* value : { &name, &width, &height, &x, &y })
        value->addListener (this);

    setSize (300, 200);
}

ComponentPropertiesEditor::~ComponentPropertiesEditor()
{
    for (auto* value : { &name, &width, &height, &x, &y })
        value->removeListener (this);
}

void ComponentPropertiesEditor::paint (juce::Graphics& g) { g.fillAll (juce::Colours::black); }

void ComponentPropertiesEditor::resized() { panel.setBounds (getLocalBounds()); }

// Text that is not a number reads as 0, so typing "abc" into Width makes the element zero wide.
// Once the element is deleted, the SafePointer is null and edits do nothing.
void ComponentPropertiesEditor::valueChanged (juce::Value&)
{
    // Only the size is taken from the fields: the element's position stays where it is, so a
    // stale X or Y left in the window never snaps a dragged element back.
    if (element != nullptr)
        element->setBounds (element->getX(), element->getY(), width.toString().getIntValue(),
                            height.toString().getIntValue());
}
