// The editor's background: a dark surface with raised plates under the fixed panels, a sunken
// well under the waveform display and a strip with the product's name along the bottom. Drawn
// at twice the editor's 222 x 750 layout, in that layout's coordinates.

#include "Artwork.h"
#include "Palette.h"
#include "Surface.h"

namespace
{
constexpr float scale = 2.0f;
constexpr float panelCorner = 8.0f;

// Where the shipped layout puts its fixed panels (the body panel sizes itself to its knobs).
const juce::Rectangle<float> samplePanel (10.0f, 10.0f, 200.0f, 158.0f);
const juce::Rectangle<float> waveformDisplay (10.0f, 172.0f, 200.0f, 80.0f);
const juce::Rectangle<float> bodyPanel (10.0f, 257.0f, 201.0f, 276.0f);
const juce::Rectangle<float> masterPanel (10.0f, 545.0f, 201.0f, 140.0f);
constexpr float stripTop = 693.0f;

void drawScrew (juce::Graphics& g, juce::Point<float> centre)
{
    const auto head = juce::Rectangle<float> (5.0f, 5.0f).withCentre (centre);
    g.setColour (juce::Colours::black.withAlpha (0.5f));
    g.fillEllipse (head.translated (0.0f, 0.6f).expanded (0.4f));
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff3a3a3f), head.getX(), head.getY(),
                                             juce::Colour (0xff1c1c1f), head.getRight(), head.getBottom(), false));
    g.fillEllipse (head);
    g.setColour (juce::Colour (0xff0e0e10));
    g.drawLine (
        juce::Line<float> (head.getX() + 1.2f, head.getBottom() - 1.2f, head.getRight() - 1.2f, head.getY() + 1.2f),
        0.8f);
}

void drawLogoStrip (juce::Graphics& g, const ArtworkFonts& fonts)
{
    const juce::Rectangle<float> strip (0.0f, stripTop, 222.0f, 750.0f - stripTop);

    // An engraved seam between the controls and the strip.
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    g.fillRect (strip.withHeight (0.5f));
    g.setColour (juce::Colours::white.withAlpha (0.05f));
    g.fillRect (strip.withHeight (0.5f).translated (0.0f, 0.5f));

    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.18f), strip.getY() + 1.0f,
                                                       juce::Colours::black.withAlpha (0.0f), strip.getBottom()));
    g.fillRect (strip.withTrimmedTop (1.0f));

    // The name is engraved: a dark cut with a faint lit lower lip.
    const auto logoArea = juce::Rectangle<float> (118.0f, 34.0f).withCentre ({ 111.0f, strip.getCentreY() });
    drawProductLogo (g, logoArea.translated (0.0f, 0.5f), fonts, juce::Colours::white.withAlpha (0.06f));
    drawProductLogo (g, logoArea, fonts, palette::engraving);
}
} // namespace

void drawEditorBackground (juce::Image& image, const ArtworkFonts& fonts)
{
    {
        juce::Graphics g (image);
        g.addTransform (juce::AffineTransform::scale (scale));

        const juce::Rectangle<float> whole (0.0f, 0.0f, 222.0f, 750.0f);
        g.setGradientFill (
            juce::ColourGradient::vertical (palette::surfaceTop, 0.0f, palette::surfaceBottom, whole.getBottom()));
        g.fillRect (whole);

        for (const auto& panel : { samplePanel, bodyPanel, masterPanel })
            surface::drawRaisedPlate (g, panel, panelCorner, palette::plateTop, palette::plateBottom);
        surface::drawSunkenWell (g, waveformDisplay, 4.0f, palette::well);

        for (const auto corner : { juce::Point<float> (5.0f, 5.0f), juce::Point<float> (217.0f, 5.0f),
                                   juce::Point<float> (5.0f, 745.0f), juce::Point<float> (217.0f, 745.0f) })
            drawScrew (g, corner);

        drawLogoStrip (g, fonts);
    }
    surface::addGrain (image, image.getBounds(), 2, 1, 0x7e1d);
}
