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
};

[[nodiscard]] std::vector<Picture> getPictures();

// Renders one picture into a fresh software image.
[[nodiscard]] juce::Image renderPicture (const Picture& picture, const ArtworkFonts& fonts);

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
