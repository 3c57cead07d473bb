#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cmath>
#include <map>

// How readable the text drawn in an area of a picture is, as the WCAG 2 contrast ratio of its
// ink against its ground. The ground is the area's most common colour; the ink is the most
// common colour among the pixels that stand out from it (the solid inside of the glyphs, not
// their smoothed edges), so the area should hold text on a plain ground and nothing else.
struct TextContrast
{
    double ratio = 1.0; // 1 when nothing stands out: no text can be seen
    int inkPixels = 0;
    juce::Colour ground, ink;

    // Relative luminance of an opaque colour (WCAG 2).
    static double luminance (juce::Colour colour)
    {
        const auto linear = [] (juce::uint8 channel)
        {
            const auto c = channel / 255.0;
            return c <= 0.04045 ? c / 12.92 : std::pow ((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear (colour.getRed()) + 0.7152 * linear (colour.getGreen())
               + 0.0722 * linear (colour.getBlue());
    }

    static double ratioOf (juce::Colour a, juce::Colour b)
    {
        const auto la = luminance (a), lb = luminance (b);
        return (juce::jmax (la, lb) + 0.05) / (juce::jmin (la, lb) + 0.05);
    }

    // Pixels this far from the ground (as a contrast ratio) count as ink.
    static constexpr double inkThreshold = 1.25;

    static TextContrast measure (const juce::Image& image, juce::Rectangle<int> area)
    {
        TextContrast result;
        area = area.getIntersection (image.getBounds());
        if (area.isEmpty())
            return result;

        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        const auto mostCommon = [] (const std::map<juce::uint32, int>& counts)
        {
            auto best = counts.begin();
            for (auto it = counts.begin(); it != counts.end(); ++it)
                if (it->second > best->second)
                    best = it;
            return juce::Colour (best->first);
        };

        std::map<juce::uint32, int> all;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                ++all[pixels.getPixelColour (x, y).getARGB()];
        result.ground = mostCommon (all);

        std::map<juce::uint32, int> ink;
        for (const auto& [argb, count] : all)
            if (ratioOf (juce::Colour (argb), result.ground) >= inkThreshold)
            {
                ink[argb] = count;
                result.inkPixels += count;
            }
        if (ink.empty())
            return result;
        result.ink = mostCommon (ink);
        result.ratio = ratioOf (result.ink, result.ground);
        return result;
    }
};

// A picture of a component over an opaque ground, as the screen shows it: WCAG's ratios are
// for opaque colours, and a component that leaves pixels clear shows what lies behind it.
inline juce::Image snapshotOver (juce::Component& component, juce::Colour ground, float scale)
{
    const auto picture = component.createComponentSnapshot (component.getLocalBounds(), true, scale);
    juce::Image image (juce::Image::ARGB, picture.getWidth(), picture.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (ground);
    g.drawImageAt (picture, 0, 0);
    return image;
}
