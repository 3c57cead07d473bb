/*
 * Shows a cached picture under the element's name, locked to the picture's pixel size and
 * transparent to clicks.
 */
#include "xmlgui/XmlImage.h"

#include "xmlgui/LookAndFeelResources.h"

void XmlImage::configure (const juce::XmlElement& element, juce::Component* parent)
{
    configureCommon (this, element);
    cacheKey = LookAndFeelResources::imageCacheKey (element.getStringAttribute ("name", "nonametagfound"));
    setInterceptsMouseClicks (false, false);
    setVisible (true);
    if (parent != nullptr)
        parent->addAndMakeVisible (this);
    setName (element.getStringAttribute ("name"));
    // Called directly so the size is fixed to the picture even when the document's size left the
    // bounds unchanged and no resize happened.
    resized();
}

juce::Image XmlImage::getImage() const { return juce::ImageCache::getFromHashCode (cacheKey); }

void XmlImage::resized()
{
    // Whatever size the document or a designer gives it, the element keeps its picture's size.
    const auto image = getImage();
    // A name with no cached image gives an invalid image, hence a 0 by 0 element.
    setSize (image.getWidth(), image.getHeight());
}

void XmlImage::paint (juce::Graphics& g)
{
    if (const auto image = getImage(); image.isValid())
        g.drawImageAt (image, 0, 0);
}
