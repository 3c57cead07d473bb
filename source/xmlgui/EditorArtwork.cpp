#include "xmlgui/EditorArtwork.h"

#include "ThudmorBinaryData.h"

#include <cmath>
#include <utility>

namespace
{
juce::SpinLock holderLock;
int holderCount = 0;
EditorArtwork* instance = nullptr;
} // namespace

//==============================================================================================
EditorArtwork::Share::Share()
{
    const juce::SpinLock::ScopedLockType lock (holderLock);
    ++holderCount;
}

EditorArtwork::Share::~Share()
{
    EditorArtwork* toDelete = nullptr;
    {
        const juce::SpinLock::ScopedLockType lock (holderLock);
        if (--holderCount == 0)
            toDelete = std::exchange (instance, nullptr);
    }
    delete toDelete;
}

EditorArtwork& EditorArtwork::Share::get() const
{
    const juce::SpinLock::ScopedLockType lock (holderLock);
    if (instance == nullptr)
        instance = new EditorArtwork();
    return *instance;
}

//==============================================================================================
EditorArtwork::EditorArtwork()
{
    decoding =
        std::async (std::launch::async,
                    []
                    {
                        Pictures result;
                        result.full = juce::ImageFileFormat::loadFrom (
                            ThudmorBinary::editor_background_png, (size_t) ThudmorBinary::editor_background_pngSize);
                        if (! result.full.isValid())
                            return result;

                        // Drawn the way the editor draws the full picture at zoom 1, so
                        // that the copy shows exactly the same pixels.
                        // Transparent where the full picture does not cover a pixel entirely (its edges),
                        // as drawing it directly leaves them.
                        result.half = juce::Image (juce::Image::ARGB, backgroundWidth / 2, backgroundHeight / 2, true);
                        juce::Graphics g (result.half);
                        g.drawImageWithin (result.full, 0, 0, result.half.getWidth(), result.half.getHeight(),
                                           juce::RectanglePlacement::centred);
                        return result;
                    });
}

EditorArtwork::~EditorArtwork()
{
    if (decoding.valid())
        decoding.wait();
}

const EditorArtwork::Pictures& EditorArtwork::pictures()
{
    if (! ready)
    {
        decoded = decoding.get();
        ready = true;
    }
    return decoded;
}

const juce::Image& EditorArtwork::getBackground() { return pictures().full; }

bool EditorArtwork::drawBackground (juce::Graphics& g, juce::Rectangle<int> area)
{
    const auto& p = pictures();
    if (! p.full.isValid())
        return false;
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    if (std::abs (scale - 1.0f) < 1.0e-6f && area.getWidth() == p.half.getWidth()
        && area.getHeight() == p.half.getHeight())
        g.drawImageAt (p.half, area.getX(), area.getY());
    else
        g.drawImageWithin (p.full, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                           juce::RectanglePlacement::centred);
    return true;
}
