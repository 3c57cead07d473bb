/*
 * A picture field that accepts a dropped picture, shows it inside a frame and tells listeners
 * through a change message. The drag callbacks only toggle the hover highlight. filesDropped
 * decodes, rescales and broadcasts, while setImage replaces the picture without broadcasting.
 */
#include "content/ImageHolder.h"

#include "content/PackPicture.h"
#include "xmlgui/UserQuestions.h"

namespace
{
bool isPictureFileName (const juce::String& name)
{
    // Decided by the extension alone, ignoring case; the content is checked only when the file is
    // dropped.
    for (const auto* extension : { ".png", ".jpg", ".gif", ".jpeg" })
        if (name.endsWithIgnoreCase (extension))
            return true;
    return false;
}
} // namespace

ImageHolder::ImageHolder (int width, int height, bool isReadOnly)
    : readOnly (isReadOnly)
    , pictureWidth (width)
    , pictureHeight (height)
{
    setName ("picture");
    setSize (width, height);
}

void ImageHolder::setImage (const juce::Image& picture)
{
    image = picture;
    repaint();
}

bool ImageHolder::isInterestedInFileDrag (const juce::StringArray& files)
{
    // Read-only holders and drags of several files are refused, so filesDropped always receives
    // exactly one picture name.
    return ! readOnly && files.size() == 1 && isPictureFileName (files[0]);
}

void ImageHolder::fileDragEnter (const juce::StringArray&, int, int)
{
    dragHover = true;
    repaint();
}

void ImageHolder::fileDragExit (const juce::StringArray&)
{
    dragHover = false;
    repaint();
}

void ImageHolder::filesDropped (const juce::StringArray& files, int, int)
{
    dragHover = false;
    const auto picture = PackPicture::load (juce::File (files[0]));
    // For a file that does not decode, the old picture stays and no change message is sent; the
    // repaint clears the highlight.
    if (! picture.isValid())
    {
        repaint();
        UserQuestions::get().tell (juce::MessageBoxIconType::InfoIcon, "Invalid Image", "Image could not be decoded");
        return;
    }

    // Rescaled to the picture size set in the constructor, whatever the file's proportions: a 400
    // by 200 picture in a 100 by 100 holder is stretched to 100 by 100.
    image = picture.rescaled (pictureWidth, pictureHeight, juce::Graphics::highResamplingQuality);
    sendChangeMessage();
    repaint();
}

void ImageHolder::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    if (image.isValid())
        g.drawImageAt (image, 2, 2);
    else if (! readOnly)
    {
        // Empty, the field would vanish into the black around it.
        g.setColour (juce::Colour (0xff808080));
        g.setFont (11.0f);
        g.drawFittedText ("Drop a picture here", getLocalBounds().reduced (8), juce::Justification::centred, 2);
    }

    // While a drag hovers, the half-transparent yellow covers the picture or the hint.
    if (dragHover && ! readOnly)
        g.fillAll (juce::Colour (0xffffff00).withAlpha (0.5f));

    // Two one-pixel frames, an outer dark grey and an inner black. std::max keeps the inner frame
    // from getting a negative size on a holder under two pixels.
    g.setColour (juce::Colour (0xff555555).withBrightness (0.15f));
    g.drawRect (getLocalBounds(), 1);
    g.setColour (juce::Colours::black);
    g.drawRect (1, 1, std::max (0, getWidth() - 2), std::max (0, getHeight() - 2), 1);
}
