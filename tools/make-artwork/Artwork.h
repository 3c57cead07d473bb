#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

// The plug-in's pictures, each drawn by code at the pixel size the plug-in embeds. Drawing
// uses only the software renderer and seeded random numbers, so a build always makes the
// same bytes.
struct ArtworkFonts
{
    juce::Typeface::Ptr roboto;

    [[nodiscard]] juce::Font font (float height) const { return juce::Font (roboto).withHeight (height); }
};

struct Picture
{
    const char* fileName;
    int width;
    int height;
    bool opaque;
    std::function<void (juce::Image&, const ArtworkFonts&)> draw;
    // Also written at half size as raw pixels (see writeHalfSizePixels) under this name: the
    // size the plug-in draws the picture at unzoomed, ready to use without decoding.
    const char* halfSizeFileName = nullptr;
};

[[nodiscard]] std::vector<Picture> getPictures();

// Renders one picture into a fresh software image.
[[nodiscard]] juce::Image renderPicture (const Picture& picture, const ArtworkFonts& fonts);

// The picture at half its size, drawn as the plug-in draws it into half its size: so that the
// copy has exactly the pixels the plug-in would draw, transparent edges included.
[[nodiscard]] juce::Image halveAsDrawn (const juce::Image& picture);

// Writes an ARGB picture's premultiplied pixels row by row, each as the bytes B, G, R, A (the
// framework's own layout on little-endian machines), with nothing before or after them.
[[nodiscard]] bool writeRawPixels (const juce::Image& picture, juce::OutputStream& stream);

//=== the drawings =============================================================================
void drawEditorBackground (juce::Image&, const ArtworkFonts&);
void drawPanelTexture (juce::Image&);
void drawButtonFace (juce::Image&, bool withLampSocket);
void drawLamp (juce::Image&);
void drawBrowserButton (juce::Image&);
void drawMakerLogo (juce::Graphics&, juce::Rectangle<float> area, const ArtworkFonts&, juce::Colour colour);
void drawProductLogo (juce::Graphics&, juce::Rectangle<float> area, const ArtworkFonts&, juce::Colour colour);

//=== the standalone app's icon, in the desktop's usual sizes ===================================
void drawAppIcon (juce::Image&);
[[nodiscard]] std::vector<int> getAppIconSizes();
