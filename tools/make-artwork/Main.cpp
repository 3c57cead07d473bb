// Draws the plug-in's artwork into PNG files in the folder given, and raw half-size copies of
// the pictures the plug-in draws unzoomed from one. The output depends only on this code and
// the font, so the checked-in pictures can be regenerated and compared byte for byte:
//   make-artwork resources/artwork
// With --icons it draws the standalone app's icon instead, in the desktop's icon theme layout
// (FOLDER/SIZExSIZE/apps/thudmor.png); the build does this, nothing is checked in.

#include "Artwork.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <iostream>

namespace
{
// Writes through a temporary file, so that a failed run leaves the earlier file whole.
juce::String writeFile (const juce::File& target, const std::function<bool (juce::OutputStream&)>& write)
{
    const juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream stream (temporary.getFile());
        if (! stream.openedOk())
            return stream.getStatus().getErrorMessage();
        if (! write (stream))
            return "encoding the picture failed";
        stream.flush();
        if (stream.getStatus().failed())
            return stream.getStatus().getErrorMessage();
    }
    if (! temporary.overwriteTargetFileWithTemporary())
        return "renaming the finished file failed";
    return {};
}

juce::String writePng (const juce::File& target, const juce::Image& picture)
{
    return writeFile (target, [&] (juce::OutputStream& stream)
                      { return juce::PNGImageFormat().writeImageToStream (picture, stream); });
}

int drawIcons (const juce::File& folder)
{
    for (const auto size : getAppIconSizes())
    {
        const auto file = folder.getChildFile (juce::String (size) + "x" + juce::String (size) + "/apps/thudmor.png");
        juce::Image icon (juce::Image::ARGB, size, size, true, juce::SoftwareImageType());
        drawAppIcon (icon);
        auto error = file.getParentDirectory().createDirectory().getErrorMessage();
        if (error.isEmpty())
            error = writePng (file, icon);
        if (error.isNotEmpty())
        {
            std::cerr << "make-artwork: cannot write " << file.getFullPathName() << ": " << error << "\n";
            return 1;
        }
    }
    std::cout << "wrote " << getAppIconSizes().size() << " icons into " << folder.getFullPathName() << "\n";
    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    const auto icons = argc == 3 && juce::String (argv[1]) == "--icons";
    if (! icons && (argc != 2 || juce::String (argv[1]).startsWith ("-")))
    {
        std::cerr << "usage: make-artwork OUTPUT_FOLDER   (e.g. resources/artwork)\n"
                     "       make-artwork --icons OUTPUT_FOLDER\n";
        return 2;
    }

    // Shuts the font machinery down cleanly at exit.
    const juce::ScopedJuceInitialiser_GUI juce;
    if (icons)
        return drawIcons (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));

    juce::MemoryBlock fontData;
    if (! juce::File (THUDMOR_ARTWORK_FONT).loadFileAsData (fontData))
    {
        std::cerr << "make-artwork: cannot read the font " << THUDMOR_ARTWORK_FONT << "\n";
        return 1;
    }
    const ArtworkFonts fonts{ juce::Typeface::createSystemTypefaceFor (fontData.getData(), fontData.getSize()) };

    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    if (const auto result = folder.createDirectory(); result.failed())
    {
        std::cerr << "make-artwork: cannot create " << folder.getFullPathName() << ": " << result.getErrorMessage()
                  << "\n";
        return 1;
    }

    int written = 0;
    const auto report = [&] (const juce::File& file, const juce::String& error)
    {
        if (error.isNotEmpty())
            std::cerr << "make-artwork: cannot write " << file.getFullPathName() << ": " << error << "\n";
        else
            ++written;
        return error.isEmpty();
    };

    for (const auto& picture : getPictures())
    {
        const auto image = renderPicture (picture, fonts);
        const auto file = folder.getChildFile (picture.fileName);
        if (! report (file, writePng (file, image)))
            return 1;

        if (picture.halfSizeFileName != nullptr)
        {
            const auto half = halveAsDrawn (image);
            const auto halfFile = folder.getChildFile (picture.halfSizeFileName);
            if (! report (halfFile, writeFile (halfFile, [&] (juce::OutputStream& stream)
                                               { return writeRawPixels (half, stream); })))
                return 1;
        }
    }

    std::cout << "wrote " << written << " pictures into " << folder.getFullPathName() << "\n";
    return 0;
}
