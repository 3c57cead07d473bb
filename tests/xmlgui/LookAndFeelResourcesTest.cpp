/*
 * Exercises the shared look-and-feel resources and the editor's pictures. Typefaces stay the same
 * while some holder keeps the resources alive and are decoded again once none does. Named images
 * are registered into juce::ImageCache under a key built from the home folder and kept there by
 * the resources. A tooltip window follows the tooltips property, and the editor pictures and
 * background artwork decode at fixed pixel sizes. Small helpers encode solid PNG bytes in memory,
 * register them through the resources and read them back from the cache by name.
 */
#include "LookAndFeelTestRig.h"
#include "common/GuiTestSupport.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "support/PluginProperties.h"
#include "xmlgui/EditorArtwork.h"
#include "xmlgui/EditorResources.h"

#include <gtest/gtest.h>

namespace
{
// Encodes a solid width-by-height image as PNG bytes, so a test can register pixels it knows and
// check them after they come back from the cache.
juce::MemoryBlock pngOf (juce::Colour colour, int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    image.clear (image.getBounds(), colour);
    juce::MemoryOutputStream stream;
    juce::PNGImageFormat().writeImageToStream (image, stream);
    return stream.getMemoryBlock();
}

void registerPng (LookAndFeelResources& resources, const juce::String& name, const juce::MemoryBlock& png)
{
    // ASSERT_TRUE inside a void helper returns only from the helper when it fails; the calling
    // test keeps running after the failure is recorded.
    ASSERT_TRUE (resources.registerImage (name, png.getData(), png.getSize()));
}

juce::Image cached (const juce::String& name)
{
    // Looks a name up with the same 64-bit hash that imageCacheKey gives the resources; an invalid
    // image comes back when nothing is cached under that key.
    return juce::ImageCache::getFromHashCode (LookAndFeelResources::imageCacheKey (name));
}

// "TooltipsEnabled" as the processor registers it, restored to on when the test ends.
class TooltipsProperty
{
public:
    // Registers the property with its default of on; the destructor switches it back on so that
    // later tests don't inherit the value this test left.
    TooltipsProperty() { properties.get().registerProperty ("TooltipsEnabled", "Show tooltips", true); }
    ~TooltipsProperty() { value() = true; }

    juce::Value& value() { return properties.get().getValue ("TooltipsEnabled"); }

private:
    PluginProperties::Share properties;
};
} // namespace

TEST (LookAndFeelResources, DecodedOnceWhileHeldAndAfreshAfterTheLastHolderGoes)
{
    juce::Typeface::Ptr first;
    {
        // While this share is held, a look and feel built inside the scope must get the very same
        // typeface pointer, not a second decoding.
        const LookAndFeelResources::Share share;
        first = share.get().getPrimaryTypeface();

        const LookAndFeelVM lookAndFeel;
        EXPECT_EQ (lookAndFeel.getResources().getPrimaryTypeface(), first);
    }

    // Every holder from the block above is gone, so this share must decode afresh and give a
    // different typeface pointer.
    const LookAndFeelResources::Share share;
    auto& resources = share.get();
    EXPECT_NE (resources.getPrimaryTypeface(), first);
    EXPECT_EQ (resources.getTexture().getBounds(), juce::Rectangle<int> (311, 750));
    EXPECT_EQ (resources.getLogo().getBounds(), juce::Rectangle<int> (172, 47));
    // The default font of the fresh set is the primary typeface at 11 points.
    EXPECT_EQ (resources.getDefaultFont().getTypefacePtr(), resources.getPrimaryTypeface());
    EXPECT_FLOAT_EQ (resources.getDefaultFont().getHeight(), 11.0f);
}

// The processor is a holder: editors come and go without the fonts being decoded again.
TEST (LookAndFeelResources, TheProcessorKeepsThemAcrossEditors)
{
    // The processor stays alive as a holder, so destroying the first look and feel leaves the
    // resources in place and the second one sees the same typeface.
    const auto processor = std::make_unique<VellmarkKick7702AudioProcessor>();

    juce::Typeface::Ptr firstEditors;
    {
        const LookAndFeelVM editorLookAndFeel;
        firstEditors = editorLookAndFeel.getResources().getPrimaryTypeface();
    }
    const LookAndFeelVM secondEditorLookAndFeel;
    EXPECT_EQ (secondEditorLookAndFeel.getResources().getPrimaryTypeface(), firstEditors);
}

TEST (LookAndFeelResources, NamedImagesAreCachedUnderTheirHomeFolderKey)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getFullPathName();
    // The expected key is the hash of the home folder path joined with a fixed prefix and the
    // image name.
    EXPECT_EQ (LookAndFeelResources::imageCacheKey ("WhiteVellmark"),
               (home + "/-vellmarkcache-WhiteVellmark").hashCode64());

    const LookAndFeelResources::Share share;
    auto& resources = share.get();
    // The logo is cached as soon as a share exists, before any registerImage call in this test.
    EXPECT_EQ (cached ("WhiteVellmark").getBounds(), juce::Rectangle<int> (172, 47));

    registerPng (resources, "Swatch", pngOf (juce::Colours::red, 3, 2));
    EXPECT_EQ (cached ("Swatch").getPixelAt (1, 1), juce::Colours::red);

    // Registering a name again replaces the picture the cache gives out.
    registerPng (resources, "Swatch", pngOf (juce::Colours::blue, 5, 4));
    EXPECT_EQ (cached ("Swatch").getBounds(), juce::Rectangle<int> (5, 4));
    EXPECT_EQ (cached ("Swatch").getPixelAt (1, 1), juce::Colours::blue);

    // Registering the information logos adds a second logo at 172 by 49 and leaves the one already
    // cached unchanged.
    EditorResources::registerInformationLogos();
    EXPECT_EQ (cached ("WhiteThudmor").getBounds(), juce::Rectangle<int> (172, 49));
    EXPECT_EQ (cached ("WhiteVellmark").getBounds(), juce::Rectangle<int> (172, 47));

    // Bytes that don't decode make registerImage return false, and no image is left cached under
    // that name.
    const char notAPicture[] = "not a picture";
    EXPECT_FALSE (resources.registerImage ("Broken", notAPicture, sizeof (notAPicture)));
    EXPECT_FALSE (cached ("Broken").isValid());
}

// The cache drops pictures nobody else holds; the resources hold theirs for their lifetime,
// and resources made afresh replace the pictures of the ones before.
TEST (LookAndFeelResources, RegisteredImagesStayCachedAndNewResourcesReplaceOldPictures)
{
    {
        const LookAndFeelResources::Share share;
        // These resources register red and then go away with their share at the end of the block.
        registerPng (share.get(), "Swatch", pngOf (juce::Colours::red, 3, 2));
    }

    const LookAndFeelResources::Share share;
    // Green registered by the new resources must replace the red picture the earlier set left
    // behind.
    registerPng (share.get(), "Swatch", pngOf (juce::Colours::green, 3, 2));
    EXPECT_EQ (cached ("Swatch").getPixelAt (0, 0), juce::Colours::green);

    // A 1 ms timeout makes any picture nobody else references removable at the next sweep; waiting
    // 2.5 s covers one sweep before the timeout goes back to 5000 ms, and the swatch and logo
    // still being there shows the resources keep their own references.
    juce::ImageCache::setCacheTimeout (1);
    runMessageLoopFor (2500); // the cache looks for unused pictures every two seconds
    juce::ImageCache::setCacheTimeout (5000);
    EXPECT_EQ (cached ("Swatch").getPixelAt (0, 0), juce::Colours::green);
    EXPECT_TRUE (cached ("WhiteVellmark").isValid());
}

TEST (LookAndFeelResources, TooltipWindowFollowsTheTooltipsProperty)
{
    // The property is on before the share is created, so the share must have a tooltip window from
    // the start.
    TooltipsProperty tooltips;
    tooltips.value() = true;

    const LookAndFeelResources::Share share;
    auto& resources = share.get();
    ASSERT_NE (resources.getTooltipWindow(), nullptr);

    tooltips.value() = false;
    // Switching the property off takes effect through the message loop, so the loop runs until the
    // window is gone or 1000 ms pass.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return resources.getTooltipWindow() == nullptr; }, 1000));

    tooltips.value() = true;
    ASSERT_TRUE (runMessageLoopUntil ([&] { return resources.getTooltipWindow() != nullptr; }, 1000));
    // The SafePointer turns null if this window is deleted, which is how the off-then-on flip
    // below is checked.
    const juce::Component::SafePointer<juce::TooltipWindow> window (resources.getTooltipWindow());

    // Switched on again while on (a second editor's option button): the same window stays.
    tooltips.value() = false;
    // Off and on set back to back, with no loop run between, must leave this window alive and
    // still handed out by the resources.
    tooltips.value() = true;
    runMessageLoopFor (100);
    EXPECT_NE (window.getComponent(), nullptr);
    EXPECT_EQ (resources.getTooltipWindow(), window.getComponent());
}

TEST (LookAndFeelResources, NoTooltipWindowWhenTooltipsAreOffAtStart)
{
    TooltipsProperty tooltips;
    tooltips.value() = false;
    // The property is off, and the loop has run, before the share exists, so the share must start
    // with no window.
    runMessageLoopFor (20);

    const LookAndFeelResources::Share share;
    EXPECT_EQ (share.get().getTooltipWindow(), nullptr);
}

TEST (EditorResources, DecodesEveryPictureAtItsPixelSize)
{
    // Each entry holds a reference to a member of this resources object, and each must decode to
    // exactly the width and height listed.
    const EditorResources resources;
    const struct
    {
        const juce::Image& image;
        int width, height;
    } pictures[] = {
        { resources.squareFace, 80, 80 }, { resources.lamp, 40, 40 },          { resources.tallFace, 80, 60 },
        { resources.shortFace, 80, 40 },  { resources.browserButton, 80, 60 }, { resources.wideBrowserButton, 100, 60 },
    };
    for (const auto& picture : pictures)
        EXPECT_EQ (picture.image.getBounds(), juce::Rectangle<int> (picture.width, picture.height));

    const EditorArtwork::Share artwork;
    // The background artwork comes through its own share and is checked at 444 by 1500 pixels.
    EXPECT_EQ (artwork.get().getBackground().getBounds(), juce::Rectangle<int> (444, 1500));
    ASSERT_NE (resources.lookAndFeel, nullptr);
    EXPECT_EQ (resources.lookAndFeel->findColour (juce::PopupMenu::highlightedBackgroundColourId),
               juce::Colour (0xff884c4f));
}

// A lit button draws the lamp over its face: the lamp must land on the face's unlit socket,
// lit in its middle and leaving the face around it alone.
TEST (EditorResources, TheLampLandsOnTheSquareFacesSocket)
{
    const EditorResources resources;
    // The lamp area is in the square face's coordinates at 40 by 40, the size both paints below
    // use.
    const auto lampArea = EditorResources::lampAreaOnSquareFace();
    const auto button = paintToImage (40, 40, juce::Colours::black,
                                      [&] (juce::Graphics& g)
                                      {
                                          g.drawImage (resources.squareFace, { 0.0f, 0.0f, 40.0f, 40.0f });
                                          g.drawImage (resources.lamp, lampArea);
                                      });
    const auto face = paintToImage (40, 40, juce::Colours::black,
                                    [&] (juce::Graphics& g) {
                                        g.drawImage (resources.squareFace, { 0.0f, 0.0f, 40.0f, 40.0f });
                                    });

    const auto centre = lampArea.getCentre().toInt();
    // A point 14 pixels left of the lamp centre lies on the face outside the socket, which must be
    // brighter than the socket itself.
    const auto beside = centre.withX (centre.x - 14);
    EXPECT_LT (face.getPixelAt (centre.x, centre.y).getBrightness(),
               face.getPixelAt (beside.x, beside.y).getBrightness())
        << "no socket under the lamp";
    const auto lit = button.getPixelAt (centre.x, centre.y);
    EXPECT_GT (lit.getBrightness(), 0.85f);
    EXPECT_GT (lit.getRed(), lit.getBlue());
    // The corner must match the face painted alone, so the lamp may draw only inside its own area.
    EXPECT_EQ (button.getPixelAt (2, 2), face.getPixelAt (2, 2)) << "the lamp covers the face's corner";
}

// Unzoomed, the background is drawn from the half-size copy the artwork tool ships, without
// decoding the full picture: the same pixels as drawing the full picture at half size; zoomed,
// from the full picture.
TEST (EditorArtwork, TheHalfSizeCopyDrawsTheSamePixelsAsTheFullPicture)
{
    const EditorArtwork::Share share;
    auto& artwork = share.get();
    ASSERT_TRUE (artwork.hasHalfSizeCopy());
    for (const float zoom : { 1.0f, 2.0f })
    {
        SCOPED_TRACE (zoom);
        // The 222 by 750 area gives images of 222 by 750 at zoom 1 and 444 by 1500 at zoom 2.
        const auto width = (int) (222 * zoom), height = (int) (750 * zoom);
        juce::Image drawn (juce::Image::ARGB, width, height, true), expected (juce::Image::ARGB, width, height, true);
        {
            juce::Graphics g (drawn);
            g.addTransform (juce::AffineTransform::scale (zoom));
            ASSERT_TRUE (artwork.drawBackground (g, { 0, 0, 222, 750 }));
        }
        // Only the zoomed draw may decode the full picture; at zoom 1 the half-size copy must be
        // enough.
        EXPECT_EQ (artwork.isFullPictureDecoded(), zoom != 1.0f);
        {
            juce::Graphics g (expected);
            g.addTransform (juce::AffineTransform::scale (zoom));
            g.drawImageWithin (artwork.getBackground(), 0, 0, 222, 750, juce::RectanglePlacement::centred);
        }
        int differing = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                differing += drawn.getPixelAt (x, y) != expected.getPixelAt (x, y) ? 1 : 0;
        // Every pixel must match exactly, not just most of them.
        EXPECT_EQ (differing, 0);
        // The top and bottom of the drawing must differ, so a blank or uniform draw on both sides
        // can't pass the exact comparison.
        EXPECT_NE (drawn.getPixelAt (width / 2, height - 10), drawn.getPixelAt (width / 2, 10));
    }
}
