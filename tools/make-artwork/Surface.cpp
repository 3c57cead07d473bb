/*
 * Finishes for drawn surfaces. addGrain rewrites an image's pixels in place, while drawRaisedPlate
 * and drawSunkenWell paint through a Graphics context. Each plate function builds a rounded path,
 * fills it, then shades its rims inside a clip that a scoped saved state restores, so the caller's
 * clip is unchanged afterwards.
 */
#include "Surface.h"

namespace surface
{
void addGrain (juce::Image& image, juce::Rectangle<int> area, int amplitude, int streak, juce::int64 seed)
{
    // Draws come in a fixed order, one per row and then one per pixel, so the same seed and area
    // always give the same grain.
    juce::Random random (seed);
    // Clipping to the image keeps every pixel read and write inside the bitmap, whatever area is
    // passed.
    area = area.getIntersection (image.getBounds());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        const auto rowOffset = streak > 0 ? random.nextInt (2 * streak + 1) - streak : 0;
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            // With amplitude 2 and streak 2, the offset spans -4 to +4, and a level of 253 plus 4
            // clamps to 255. Alpha is kept as it was.
            const auto offset = rowOffset + random.nextInt (2 * amplitude + 1) - amplitude;
            const auto colour = pixels.getPixelColour (x, y);
            const auto shift = [offset] (juce::uint8 level)
            { return (juce::uint8) juce::jlimit (0, 255, level + offset); };
            pixels.setPixelColour (x, y,
                                   juce::Colour (shift (colour.getRed()), shift (colour.getGreen()),
                                                 shift (colour.getBlue()), colour.getAlpha()));
        }
    }
}

void drawRaisedPlate (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour top,
                      juce::Colour bottom)
{
    juce::Path plate;
    plate.addRoundedRectangle (area, corner);

    // The shadow is drawn first so that the plate's fill covers the part of it under the plate,
    // leaving only the blur outside.
    juce::DropShadow (juce::Colours::black.withAlpha (0.55f), 10, { 0, 3 }).drawForPath (g, plate);

    g.setGradientFill (juce::ColourGradient::vertical (top, area.getY(), bottom, area.getBottom()));
    g.fillPath (plate);

    // Light from above: the upper rim catches it, the lower rim falls into shade.
    const juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (plate);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::white.withAlpha (0.10f), area.getY(),
                                                       juce::Colours::white.withAlpha (0.0f), area.getY() + 6.0f));
    g.fillRect (area.withHeight (6.0f));
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.0f), area.getBottom() - 8.0f,
                                                       juce::Colours::black.withAlpha (0.25f), area.getBottom()));
    g.fillRect (area.withTop (area.getBottom() - 8.0f));
}

void drawSunkenWell (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour fill)
{
    juce::Path well;
    well.addRoundedRectangle (area, corner);
    g.setColour (fill);
    g.fillPath (well);

    const juce::Graphics::ScopedSaveState state (g);
    g.reduceClipRegion (well);
    g.setGradientFill (juce::ColourGradient::vertical (juce::Colours::black.withAlpha (0.55f), area.getY(),
                                                       juce::Colours::black.withAlpha (0.0f), area.getY() + 12.0f));
    g.fillRect (area.withHeight (12.0f));

    g.setColour (juce::Colours::white.withAlpha (0.06f));
    // The 2-pixel stroke is clipped to the well, so only its inner half shows. Shifting it up 1
    // pixel pushes the top rim out of the clip and brings the bottom rim further in, which lights
    // the lower edge.
    g.strokePath (well, juce::PathStrokeType (2.0f), juce::AffineTransform::translation (0.0f, -1.0f));
}
} // namespace surface
