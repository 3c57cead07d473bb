// The floating panels' background: an even, faintly brushed dark surface. Panels of any size
// draw it from their top-left corner, so it has no gradient or vignette that would show where
// a panel ends.

#include "Artwork.h"
#include "Palette.h"
#include "Surface.h"

void drawPanelTexture (juce::Image& image)
{
    {
        juce::Graphics g (image);
        g.fillAll (palette::texture);
    }
    surface::addGrain (image, image.getBounds(), 2, 2, 0x5e77);
}
