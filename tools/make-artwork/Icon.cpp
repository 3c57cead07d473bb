// The standalone app's icon: a raised key face of the editor's buttons with a kick's falling
// waveform in the lamps' yellow, drawn for each size rather than scaled, so that the small
// sizes keep a wave that reads.

#include "Artwork.h"
#include "Palette.h"

#include <cmath>

namespace
{
// A sine whose pitch falls to a third and whose level dies away, `cycles` periods across the
// area.
juce::Path fallingWave (juce::Rectangle<float> area, double cycles)
{
    constexpr int steps = 240;
    const auto speed = [] (double t) { return 1.0 + 2.0 * std::exp (-3.0 * t); };
    double total = 0.0;
    for (int i = 0; i < steps; ++i)
        total += speed ((double) i / steps);

    juce::Path wave;
    double phase = 0.0;
    for (int i = 0; i <= steps; ++i)
    {
        const auto t = (double) i / steps;
        const auto x = area.getX() + (float) t * area.getWidth();
        const auto y = area.getCentreY() - (float) (std::exp (-1.6 * t) * std::sin (phase)) * area.getHeight() * 0.5f;
        if (i == 0)
            wave.startNewSubPath (x, y);
        else
            wave.lineTo (x, y);
        phase += juce::MathConstants<double>::twoPi * cycles * speed (t) / total;
    }
    return wave;
}
} // namespace

void drawAppIcon (juce::Image& image)
{
    juce::Graphics g (image);
    const auto size = (float) image.getWidth();
    const auto plate = image.getBounds().toFloat().reduced (size * 0.06f);
    const auto corner = size * 0.2f;
    const auto edge = juce::jmax (1.0f, size / 48.0f);

    g.setGradientFill (
        juce::ColourGradient::vertical (palette::faceTop, plate.getY(), palette::faceBottom, plate.getBottom()));
    g.fillRoundedRectangle (plate, corner);
    g.setColour (palette::faceEdge);
    g.drawRoundedRectangle (plate.reduced (edge * 0.5f), corner, edge);
    // A lit top edge, as on the editor's keys.
    if (size >= 32.0f)
    {
        g.setColour (juce::Colours::white.withAlpha (0.12f));
        g.drawHorizontalLine ((int) (plate.getY() + edge * 1.5f), plate.getX() + corner, plate.getRight() - corner);
    }

    const auto waveArea = plate.reduced (plate.getWidth() * 0.13f, plate.getHeight() * 0.2f);
    const auto stroke = juce::jmax (1.5f, size * 0.055f);
    g.setColour (palette::lampYellow);
    g.strokePath (fallingWave (waveArea.reduced (stroke * 0.5f), size < 28.0f   ? 1.5
                                                                 : size < 40.0f ? 2.5
                                                                                : 3.5),
                  juce::PathStrokeType (stroke, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

std::vector<int> getAppIconSizes() { return { 16, 22, 24, 32, 48, 64, 128, 256 }; }
