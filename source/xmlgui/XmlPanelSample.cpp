#include "xmlgui/XmlPanelSample.h"

void XmlPanelSample::configure (const juce::XmlElement& element, juce::Component* parent)
{
    channel = element.getIntAttribute ("channel", 1);
    XmlPanel::configure (element, parent);
    // The first layer is the one being edited when the editor opens.
    setVisible (channel == 1);
}

void XmlPanelSample::layerSelected (int layer)
{
    if (layer == 0 || layer == 1)
        setVisible (channel == layer + 1);
}
