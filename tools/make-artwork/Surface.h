#pragma once

#include <juce_graphics/juce_graphics.h>

// Finishes for large surfaces, applied to pixels directly after drawing.
namespace surface
{
// Adds an even grain of +-amplitude levels to every pixel of the area; `streak` adds a
// per-row offset of up to that many levels, which reads as brushed metal.
void addGrain (juce::Image& image, juce::Rectangle<int> area, int amplitude, int streak, juce::int64 seed);

// A rounded plate that sits slightly above the surface around it: soft shadow, lit top edge.
void drawRaisedPlate (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour top,
                      juce::Colour bottom);

// A rounded well sunk into the surface: shaded top edge, lit bottom edge.
void drawSunkenWell (juce::Graphics& g, juce::Rectangle<float> area, float corner, juce::Colour fill);
} // namespace surface
