#pragma once

#include "xmlgui/LookAndFeelVM.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Makes a look and feel the framework's default for a scope, so that plain fonts resolve
// through it, and leaves the framework as it found it.
class ScopedDefaultLookAndFeel
{
public:
    explicit ScopedDefaultLookAndFeel (LookAndFeelVM& lookAndFeel) { lookAndFeel.makeDefault(); }
    ~ScopedDefaultLookAndFeel()
    {
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
        juce::Typeface::clearTypefaceCache();
    }

    ScopedDefaultLookAndFeel (const ScopedDefaultLookAndFeel&) = delete;
    ScopedDefaultLookAndFeel& operator= (const ScopedDefaultLookAndFeel&) = delete;
};

// A component that paints with a function: a drawing operation of a look and feel, shown
// the way a widget would show it, for snapshots.
class PaintedComponent final : public juce::Component
{
public:
    PaintedComponent (int width, int height, std::function<void (juce::Graphics&)> painter)
        : paintWith (std::move (painter))
    {
        setSize (width, height);
    }

    void paint (juce::Graphics& g) override { paintWith (g); }

private:
    std::function<void (juce::Graphics&)> paintWith;
};

inline juce::Image paintToImage (int width, int height, juce::Colour background,
                                 const std::function<void (juce::Graphics&)>& painter)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
    juce::Graphics g (image);
    g.fillAll (background);
    painter (g);
    return image;
}

inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    const juce::Image::BitmapData pa (a, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData pb (b, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (pa.getPixelColour (x, y) != pb.getPixelColour (x, y))
                return false;
    return true;
}
