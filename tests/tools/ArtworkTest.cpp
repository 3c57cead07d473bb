#include "ToolProcess.h"
#include "common/TestEnvironment.h"

#include <gtest/gtest.h>
#include <juce_graphics/juce_graphics.h>

namespace
{
const juce::File checkedInArtwork = juce::File (THUDMOR_SOURCE_DIR).getChildFile ("resources/artwork");

juce::StringArray fileNames (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        names.add (entry.getFile().getFileName());
    names.sort (false);
    return names;
}

juce::Image loadArtwork (const juce::String& name)
{
    return juce::ImageFileFormat::loadFrom (checkedInArtwork.getChildFile (name));
}

// Alpha and brightness over a whole picture.
struct Coverage
{
    int transparent = 0;
    int opaque = 0;
    float meanBrightness = 0.0f;
};

Coverage measure (const juce::Image& image)
{
    Coverage result;
    double brightness = 0.0;
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            result.transparent += c.getAlpha() == 0 ? 1 : 0;
            result.opaque += c.getAlpha() == 255 ? 1 : 0;
            brightness += c.getBrightness();
        }
    result.meanBrightness = (float) (brightness / (image.getWidth() * image.getHeight()));
    return result;
}
} // namespace

// The pictures are the project's own: the tool recreates every checked-in file byte for byte,
// and there is nothing in the folder it did not make.
TEST (Artwork, ToolRecreatesTheCheckedInPicturesExactly)
{
    const ScopedTestFolder output ("generated-artwork");
    const auto run = runTool (THUDMOR_ARTWORK_GENERATOR, { output.get().getFullPathName() },
                              juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    ASSERT_TRUE (run.finished);
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto made = fileNames (output.get());
    ASSERT_FALSE (made.isEmpty());
    EXPECT_EQ (fileNames (checkedInArtwork), made);

    for (const auto& name : made)
    {
        juce::MemoryBlock generated, stored;
        ASSERT_TRUE (output.get().getChildFile (name).loadFileAsData (generated));
        ASSERT_TRUE (checkedInArtwork.getChildFile (name).loadFileAsData (stored)) << name;
        EXPECT_TRUE (generated == stored) << name << " differs from what the tool draws";
    }
}

// The plug-in draws every picture at a fixed size (half the pixel size for the faces, the
// lamp and the background), so a picture of another size would be stretched or cut.
TEST (Artwork, EveryPictureHasThePixelSizeThePlugInDrawsItAt)
{
    const struct
    {
        const char* name;
        int width, height;
    } expected[] = {
        { "editor_background.png", 444, 1500 }, { "panel_texture.png", 311, 750 },
        { "face_square.png", 80, 80 },          { "face_tall.png", 80, 60 },
        { "face_short.png", 80, 40 },           { "lamp.png", 40, 40 },
        { "browser_button.png", 80, 60 },       { "browser_button_wide.png", 100, 60 },
        { "logo_vellmark.png", 172, 47 },       { "logo_thudmor.png", 172, 49 },
    };

    for (const auto& picture : expected)
    {
        SCOPED_TRACE (picture.name);
        const auto image = loadArtwork (picture.name);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), picture.width);
        EXPECT_EQ (image.getHeight(), picture.height);
    }

    // The background's raw copy at the size it is drawn unzoomed: four bytes a pixel.
    EXPECT_EQ (checkedInArtwork.getChildFile ("editor_background_half.bgra").getSize(), 222 * 750 * 4);
}

// Surfaces under the widgets are opaque and dark; the logos are white marks on nothing, so
// that they sit on any panel.
TEST (Artwork, SurfacesAreDarkAndOpaqueAndLogosAreWhiteOnTransparency)
{
    for (const auto* name : { "editor_background.png", "panel_texture.png" })
    {
        SCOPED_TRACE (name);
        const auto image = loadArtwork (name);
        const auto coverage = measure (image);
        EXPECT_EQ (coverage.opaque, image.getWidth() * image.getHeight());
        EXPECT_LT (coverage.meanBrightness, 0.2f);
    }

    for (const auto* name : { "logo_vellmark.png", "logo_thudmor.png" })
    {
        SCOPED_TRACE (name);
        const auto image = loadArtwork (name);
        const auto coverage = measure (image);
        const auto area = image.getWidth() * image.getHeight();
        EXPECT_GT (coverage.transparent, area / 3);
        EXPECT_GT (coverage.opaque, area / 20);

        const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (const auto c = pixels.getPixelColour (x, y); c.getAlpha() == 255)
                    ASSERT_EQ (c.getARGB(), 0xffffffffu) << "at " << x << ", " << y;
    }
}

// The app's icon in every size the desktop's icon theme looks for: square, drawn on a plate
// with transparent corners, with the yellow kick across its middle.
TEST (Artwork, AppIconsComeInTheThemesSizesOnATransparentCorneredPlate)
{
    const ScopedTestFolder output ("icons");
    const auto run = runTool (THUDMOR_ARTWORK_GENERATOR, { "--icons", output.get().getFullPathName() },
                              juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    ASSERT_TRUE (run.finished);
    ASSERT_EQ (run.exitCode, 0) << run.output;

    for (const auto size : { 16, 22, 24, 32, 48, 64, 128, 256 })
    {
        const auto name = juce::String (size) + "x" + juce::String (size) + "/apps/thudmor.png";
        SCOPED_TRACE (name);
        const auto icon = juce::ImageFileFormat::loadFrom (output.get().getChildFile (name));
        ASSERT_TRUE (icon.isValid());
        ASSERT_EQ (icon.getWidth(), size);
        ASSERT_EQ (icon.getHeight(), size);

        const juce::Image::BitmapData pixels (icon, juce::Image::BitmapData::readOnly);
        for (const auto& corner : { juce::Point<int> (0, 0), { size - 1, 0 }, { 0, size - 1 }, { size - 1, size - 1 } })
            EXPECT_EQ (pixels.getPixelColour (corner.x, corner.y).getAlpha(), 0) << corner.toString();

        int yellow = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (const auto c = pixels.getPixelColour (x, y);
                    c.getRed() > 200 && c.getGreen() > 200 && c.getBlue() < 80)
                    ++yellow;
        EXPECT_GT (yellow, size * size / 40) << "the kick's waveform";
        EXPECT_EQ (pixels.getPixelColour (size / 2, size / 2).getAlpha(), 255) << "the plate";
    }
}
