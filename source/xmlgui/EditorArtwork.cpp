/*
 * Keeps one process-wide EditorArtwork alive while any Share exists: the first get() creates it
 * and the last Share to go deletes it. The constructor builds the half-size copy at once from the
 * embedded raw pixels. The PNG is decoded only on demand, through a std::async future that
 * getBackground waits on once and then caches. drawBackground uses the half-size copy only for an
 * exact one-to-one, unzoomed draw and otherwise scales the full picture into the area.
 */
#include "xmlgui/EditorArtwork.h"

#include "ThudmorBinaryData.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace
{
// This lock guards both holderCount and instance. A Share counts from its construction, but the
// artwork exists only after some get().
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
    // The instance is taken out under the lock but deleted after it is released, because the
    // destructor may wait on a running decode and other threads would spin on the lock all that
    // time.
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
namespace
{
// The artwork tool's half-size copy: premultiplied pixels, row after row, each as the bytes
// B, G, R, A. Invalid when the data is not exactly that picture's size.
juce::Image readHalfSizeCopy()
{
    // Example: 444 / 2 = 222 wide and 1500 / 2 = 750 high, so a row is 888 bytes and the data must
    // be exactly 666000 bytes.
    constexpr int width = EditorArtwork::backgroundWidth / 2, height = EditorArtwork::backgroundHeight / 2;
    constexpr int rowBytes = width * 4;
    if (ThudmorBinary::editor_background_half_bgraSize != rowBytes * height)
        return {};

    juce::Image image (juce::Image::ARGB, width, height, false);
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::writeOnly);
    const auto* source = reinterpret_cast<const juce::uint8*> (ThudmorBinary::editor_background_half_bgra);
    constexpr bool sameLayout = juce::PixelARGB::indexB == 0 && juce::PixelARGB::indexG == 1
                                && juce::PixelARGB::indexR == 2 && juce::PixelARGB::indexA == 3;
    for (int y = 0; y < height; ++y, source += rowBytes)
    {
        // Each row is fetched by its own line pointer because the image's rows may be further
        // apart than rowBytes, so one copy of the whole block would not fit.
        auto* row = pixels.getLinePointer (y);
        if constexpr (sameLayout)
        {
            std::memcpy (row, source, (size_t) rowBytes);
        }
        else
        {
            for (int x = 0; x < width; ++x)
            {
                const auto* p = source + x * 4;
                // PixelARGB's constructor takes alpha, red, green, blue, so the source bytes are
                // passed in reverse order.
                reinterpret_cast<juce::PixelARGB*> (row)[x] = juce::PixelARGB (p[3], p[2], p[1], p[0]);
            }
        }
    }
    return image;
}
} // namespace

EditorArtwork::EditorArtwork()
    : half (readHalfSizeCopy())
{
}

EditorArtwork::~EditorArtwork()
{
    // Blocks until a decode started by prepareFullPicture has finished, so the artwork is never
    // torn down while the worker still runs.
    if (decoding.valid())
        decoding.wait();
}

void EditorArtwork::prepareFullPicture()
{
    // A valid future means a decode is already running. After getBackground has called get() the
    // future is no longer valid, so fullDecoded is what prevents a second decode.
    if (fullDecoded || decoding.valid())
        return;
    decoding =
        std::async (std::launch::async,
                    []
                    {
                        return juce::ImageFileFormat::loadFrom (ThudmorBinary::editor_background_png,
                                                                (size_t) ThudmorBinary::editor_background_pngSize);
                    });
}

const juce::Image& EditorArtwork::getBackground()
{
    if (! fullDecoded)
    {
        prepareFullPicture();
        // get() blocks until the worker returns and may be called only once. If the data is no
        // picture, full stays invalid but fullDecoded is still set, so decoding is not retried.
        full = decoding.get();
        fullDecoded = true;
    }
    return full;
}

bool EditorArtwork::drawBackground (juce::Graphics& g, juce::Rectangle<int> area)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Example: an unzoomed editor drawing a 222 x 750 area at scale 1 blits the copy pixel for
    // pixel. At scale 2, or for any other area size, the full 444 x 1500 picture is scaled into
    // the area instead.
    if (half.isValid() && std::abs (scale - 1.0f) < 1.0e-6f && area.getWidth() == half.getWidth()
        && area.getHeight() == half.getHeight())
    {
        g.drawImageAt (half, area.getX(), area.getY());
        return true;
    }

    const auto& picture = getBackground();
    if (! picture.isValid())
        return false;
    g.drawImageWithin (picture, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                       juce::RectanglePlacement::centred);
    return true;
}
