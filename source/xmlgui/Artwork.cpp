/*
 * Searches the embedded resources for an exact original file name and decodes the first match
 * whose data is present; no match gives an invalid image.
 */
#include "xmlgui/Artwork.h"

#include "ThudmorBinaryData.h"

juce::Image loadArtwork (const juce::String& fileName)
{
    for (int i = 0; i < ThudmorBinary::namedResourceListSize; ++i)
    {
        if (fileName != ThudmorBinary::originalFilenames[i])
            continue;

        int size = 0;
        if (const auto* data = ThudmorBinary::getNamedResource (ThudmorBinary::namedResourceList[i], size))
            return juce::ImageFileFormat::loadFrom (data, (size_t) size);
    }
    return {};
}
