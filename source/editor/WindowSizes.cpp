#include "editor/WindowSizes.h"

#include "support/Folders.h"
#include "support/PluginLogs.h"
#include "support/XmlParsing.h"

namespace WindowSizes
{
namespace
{
const juce::Identifier treeType ("window_sizes");
const juce::Identifier zoomProperty ("zoom");
} // namespace

juce::File getFile() { return getUserDataFolder().getChildFile ("thudmor_window_sizes.dat"); }

namespace
{
// The zoom as saved; 0 for a missing or unreadable file or zoom (text that is no number
// reads as 0 too).
float readSavedZoom()
{
    const auto file = getFile();
    if (! file.existsAsFile())
        return 0.0f;

    // A damaged file is not fatal (the editor opens at zoom 1 and rewrites it at the next
    // resize), but it is worth a line in the log.
    const auto damaged = [&file]
    {
        logError ("loadZoom", "Unreadable window sizes file " + file.getFullPathName() + "; zoom 1 is used");
        return 0.0f;
    };

    const auto xml = parseXmlFileSafely (file);
    if (xml == nullptr)
        return damaged();

    const auto tree = juce::ValueTree::fromXml (*xml);
    if (! tree.isValid() || ! tree.hasProperty (zoomProperty))
        return damaged();

    const auto zoom = (float) tree.getProperty (zoomProperty).toString().getDoubleValue();
    return std::isfinite (zoom) ? zoom : damaged();
}
} // namespace

float loadZoom()
{
    const auto zoom = readSavedZoom();
    return zoom < smallestZoom ? 1.0f : zoom;
}

void saveZoom (float zoom)
{
    juce::ValueTree tree (treeType);
    tree.setProperty (zoomProperty, zoom, nullptr);
    const auto xml = tree.createXml();
    if (xml == nullptr)
        return;

    auto format = juce::XmlElement::TextFormat();
    format.lineWrapLength = 60;
    format.newLineChars = "\r\n";

    // Written beside the file and moved over it, so a failed write never leaves half a file.
    const juce::TemporaryFile temporary (getFile());
    if (xml->writeTo (temporary.getFile(), format))
        (void) temporary.overwriteTargetFileWithTemporary();
}

juce::Rectangle<int> openingSize (float savedZoom, juce::Rectangle<int> displayArea)
{
    const auto zoom = juce::jlimit (smallestZoom, largestZoom, savedZoom);
    const auto width = juce::roundToInt ((float) baseWidth * zoom);
    const auto height = juce::roundToInt ((float) baseHeight * zoom);
    if (! displayArea.isEmpty() && displayArea.getHeight() < height)
        return { baseWidth, baseHeight };
    return { width, height };
}

juce::Rectangle<int> largestFittingSize (juce::Point<int> editorTopLeft, int windowRight, int windowBelow,
                                         juce::Rectangle<int> userArea)
{
    auto height = juce::roundToInt ((float) baseHeight * largestZoom);
    if (! userArea.isEmpty())
    {
        const auto roomBelow = userArea.getBottom() - windowBelow - editorTopLeft.y;
        const auto roomRight = userArea.getRight() - windowRight - editorTopLeft.x;
        // Whole pixels down, so that the corner is on the display, not one pixel past it.
        const auto heightForWidth = (int) ((juce::int64) roomRight * baseHeight / baseWidth);
        height = juce::jmin (height, roomBelow, heightForWidth);
    }
    height = juce::jmax (height, juce::roundToInt ((float) baseHeight * smallestZoom));
    const auto width = (int) ((juce::int64) height * baseWidth / baseHeight);
    return { width, height };
}
} // namespace WindowSizes
