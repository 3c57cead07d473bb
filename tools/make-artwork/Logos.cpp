// The maker's and the product's logos, single-colour on transparent, drawn from glyph outlines
// so that they scale and engrave like any other path.

#include "Artwork.h"

#include <cmath>

namespace
{
juce::Path textOutline (const ArtworkFonts& fonts, const juce::String& text, float tracking)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (fonts.font (100.0f).withExtraKerningFactor (tracking), text, 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath (outline);
    return outline;
}

// Scales the outline, keeping its proportions, to the area's height or width, whichever binds
// first, and places it by the justification.
void fillFitted (juce::Graphics& g, const juce::Path& outline, juce::Rectangle<float> area,
                 juce::Justification justification)
{
    g.fillPath (outline, outline.getTransformToScaleToFit (area, true, justification));
}

// A kick's waveform: a cosine whose pitch falls fast and whose level dies away.
juce::Path kickWave (juce::Rectangle<float> area)
{
    juce::Path wave;
    const int steps = 400;
    double phase = 0.0;
    for (int i = 0; i <= steps; ++i)
    {
        const auto t = (double) i / steps;
        const auto cyclesPerWidth = 1.0 + 6.0 * std::exp (-5.0 * t);
        phase += juce::MathConstants<double>::twoPi * cyclesPerWidth / steps;
        const auto level = std::exp (-2.5 * t) * (1.0 - std::exp (-80.0 * t));
        const auto x = area.getX() + (float) t * area.getWidth();
        const auto y = area.getCentreY() - (float) (level * std::sin (phase)) * area.getHeight() * 0.5f;
        if (i == 0)
            wave.startNewSubPath (x, y);
        else
            wave.lineTo (x, y);
    }
    return wave;
}
} // namespace

void drawMakerLogo (juce::Graphics& g, juce::Rectangle<float> area, const ArtworkFonts& fonts, juce::Colour colour)
{
    g.setColour (colour);

    // The mark: a V cut into a ring.
    auto markArea = area.removeFromLeft (area.getHeight()).reduced (area.getHeight() * 0.08f);
    const auto thickness = markArea.getWidth() * 0.09f;
    g.drawEllipse (markArea.reduced (thickness * 0.5f), thickness);

    const auto inner = markArea.reduced (markArea.getWidth() * 0.27f);
    juce::Path v;
    v.startNewSubPath (inner.getX(), inner.getY() + inner.getHeight() * 0.05f);
    v.lineTo (inner.getCentreX(), inner.getBottom());
    v.lineTo (inner.getRight(), inner.getY() + inner.getHeight() * 0.05f);
    g.strokePath (
        v, juce::PathStrokeType (thickness * 1.3f, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded));

    area.removeFromLeft (area.getHeight() * 0.2f);
    fillFitted (g, textOutline (fonts, "VELLMARK", 0.14f), area.reduced (0.0f, area.getHeight() * 0.26f),
                juce::Justification::centredLeft);
}

void drawProductLogo (juce::Graphics& g, juce::Rectangle<float> area, const ArtworkFonts& fonts, juce::Colour colour)
{
    g.setColour (colour);
    const auto waveArea = area.removeFromBottom (area.getHeight() * 0.34f);
    fillFitted (g, textOutline (fonts, "THUDMOR", 0.08f), area.reduced (0.0f, area.getHeight() * 0.04f),
                juce::Justification::centred);
    g.strokePath (kickWave (waveArea.reduced (1.0f, 1.5f)),
                  juce::PathStrokeType (juce::jmax (1.0f, waveArea.getHeight() * 0.12f), juce::PathStrokeType::curved,
                                        juce::PathStrokeType::rounded));
}
