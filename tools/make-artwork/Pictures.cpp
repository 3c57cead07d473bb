/*
 * Lists the plug-in's pictures and renders them. getPictures pairs each file name and pixel size
 * with a drawing function, and renderPicture draws one into a cleared software image. halveAsDrawn
 * redraws a rendered picture into an ARGB image of half its size, and writeRawPixels streams an
 * ARGB image's pixels. The caller renders each picture, then halves it and writes raw pixels only
 * for entries that name a half-size file.
 */
#include "Artwork.h"

std::vector<Picture> getPictures()
{
    // Adapts a logo function to the Picture draw signature, filling the whole image in white.
    const auto logo = [] (auto drawLogo)
    {
        return [drawLogo] (juce::Image& image, const ArtworkFonts& fonts)
        {
            juce::Graphics g (image);
            drawLogo (g, image.getBounds().toFloat(), fonts, juce::Colours::white);
        };
    };

    return {
        { "editor_background.png", 444, 1500, true, drawEditorBackground, "editor_background_half.bgra" },
        { "panel_texture.png", 311, 750, true,
          [] (juce::Image& image, const ArtworkFonts&) { drawPanelTexture (image); } },
        { "face_square.png", 80, 80, false,
          [] (juce::Image& image, const ArtworkFonts&) { drawButtonFace (image, true); } },
        { "face_tall.png", 80, 60, false,
          [] (juce::Image& image, const ArtworkFonts&) { drawButtonFace (image, false); } },
        { "face_short.png", 80, 40, false,
          [] (juce::Image& image, const ArtworkFonts&) { drawButtonFace (image, false); } },
        { "lamp.png", 40, 40, false, [] (juce::Image& image, const ArtworkFonts&) { drawLamp (image); } },
        { "browser_button.png", 80, 60, false,
          [] (juce::Image& image, const ArtworkFonts&) { drawBrowserButton (image); } },
        { "browser_button_wide.png", 100, 60, false,
          [] (juce::Image& image, const ArtworkFonts&) { drawBrowserButton (image); } },
        { "logo_vellmark.png", 172, 47, false, logo (drawMakerLogo) },
        { "logo_thudmor.png", 172, 49, false, logo (drawProductLogo) },
    };
}

juce::Image renderPicture (const Picture& picture, const ArtworkFonts& fonts)
{
    // Opaque pictures get RGB, others ARGB; the true clears the image, so transparent ones start
    // fully transparent.
    juce::Image image (picture.opaque ? juce::Image::RGB : juce::Image::ARGB, picture.width, picture.height, true,
                       juce::SoftwareImageType());
    picture.draw (image, fonts);
    return image;
}

juce::Image halveAsDrawn (const juce::Image& picture)
{
    // Always ARGB, so writeRawPixels accepts the copy even of an RGB source such as the editor
    // background. Odd sizes round down: 311 wide would give 155.
    juce::Image half (juce::Image::ARGB, picture.getWidth() / 2, picture.getHeight() / 2, true,
                      juce::SoftwareImageType());
    juce::Graphics g (half);
    // For 444 x 1500 into 222 x 750 the proportions match, so the copy fills the image exactly.
    g.drawImageWithin (picture, 0, 0, half.getWidth(), half.getHeight(), juce::RectanglePlacement::centred);
    return half;
}

bool writeRawPixels (const juce::Image& picture, juce::OutputStream& stream)
{
    // Any other format fails, which the caller reports as a failed encoding.
    if (picture.getFormat() != juce::Image::ARGB)
        return false;
    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
        {
            const auto* pixel = reinterpret_cast<const juce::PixelARGB*> (pixels.getPixelPointer (x, y));
            // Bytes are taken by named channel, so the B, G, R, A order holds whatever the
            // machine's pixel layout.
            for (const auto byte : { pixel->getBlue(), pixel->getGreen(), pixel->getRed(), pixel->getAlpha() })
                if (! stream.writeByte ((char) byte))
                    return false;
        }
    return true;
}
