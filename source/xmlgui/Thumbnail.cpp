/*
 * Shows either the kick or a previewed sample file in a juce::AudioThumbnail, with labels drawn on
 * top. The timer callback drives the state: it counts down the MIDI indicator and the preview,
 * returns to the kick when the preview runs out, and re-renders the kick from the AudioDataSource
 * when the DisplayRenderWatch reports a change or kickOutdated is set. The mouse handlers split
 * each gesture into a click, which steps the zoom, or a drag, which exports the kick once and
 * hands the file on. showingKick, shownSample and kickOutdated are shared by all of these and
 * decide what the next tick and paint do.
 */
#include "xmlgui/Thumbnail.h"

#include "core/AudioDataSource.h"
#include "core/KickEngine.h"
#include "xmlgui/KickFileExport.h"
#include "xmlgui/LookAndFeelVM.h"

namespace
{
const juce::Colour backgroundColour{ 0xff0c0c0e };
const juce::Colour waveformColour{ 0xffd8a23c };
const juce::Colour labelColour{ 0xffa8a8a8 };
const juce::Colour frameColour{ 0xff040405 };
const juce::Colour centreLineColour{ 0x14ffffff };
constexpr int dragThresholdPixels = 4;
} // namespace

Thumbnail::Thumbnail (AudioDataSource* sourceToDraw, DisplayRenderWatch watchToUse)
    : source (sourceToDraw)
    , watch (watchToUse)
    , titleFont (LookAndFeelVM::getOffsetFont (2.0f))
    , labelFont (LookAndFeelVM::getOffsetFont (-2.0f))
{
    // Registering the basic formats lets the thumbnail read the sample files that previews show.
    formats.registerBasicFormats();
    audioThumbnail.addChangeListener (this);

    exportFolder = [] { return juce::File::getSpecialLocation (juce::File::tempDirectory); };
    // The default drag lets the receiver move the file rather than copy it.
    startFileDrag = [this] (const juce::File& file)
    { return juce::DragAndDropContainer::performExternalDragDropOfFiles ({ file.getFullPathName() }, true, this); };
}

Thumbnail::~Thumbnail()
{
    stopTimer();
    audioThumbnail.removeChangeListener (this);
}

//=== texts ====================================================================================
void Thumbnail::setText (juce::String& field, const juce::String& text, juce::Component& owner)
{
    // Equal text is ignored, so repeated updates cause no repaint.
    if (field == text)
        return;
    field = text;
    owner.repaint();
}

void Thumbnail::setPresetName (const juce::String& text) { setText (presetName, text, *this); }
void Thumbnail::setHighPassLabel (const juce::String& text) { setText (highPassLabel, text, *this); }
void Thumbnail::setLengthLabel (const juce::String& text) { setText (lengthLabel, text, *this); }

juce::String Thumbnail::getBottomRightText() const { return (midiCountdown > 0 ? "MIDI " : "") + lengthLabel; }

void Thumbnail::showMidiIndicator()
{
    // Only a hidden indicator needs a repaint to appear; a shown one just has its countdown
    // restarted at 4 ticks.
    if (midiCountdown == 0)
        repaint();
    midiCountdown = midiIndicatorTicks;
}

//=== kick and previews ========================================================================
void Thumbnail::startPreview (const juce::File& sample)
{
    if (! sample.existsAsFile())
        return;
    // The same sample again keeps the loaded thumbnail. showFile repaints on its own; the switch
    // from kick to preview repaints here.
    if (shownSample != sample)
        showFile (sample);
    if (showingKick)
        repaint();
    showingKick = false;
    previewCountdown = previewTicks;
}

void Thumbnail::showFile (const juce::File& file)
{
    audioThumbnail.setSource (new juce::FileInputSource (file));
    shownSample = file;
    // Without a preview running, the kick comes back at the next tick.
    kickOutdated = true;
    repaint();
}

void Thumbnail::showKick()
{
    if (! showingKick)
        kickOutdated = true;
    showingKick = true;
    // No repaint here: kickOutdated makes the next tick render the kick and repaint.
    previewCountdown = 0;
}

void Thumbnail::timerCallback()
{
    if (midiCountdown > 0 && --midiCountdown == 0)
        repaint();
    if (previewCountdown > 0)
        --previewCountdown;

    // A preview started with 10 ticks returns to the kick on the tenth tick after it.
    if (previewCountdown == 0 && ! showingKick)
    {
        showingKick = true;
        kickOutdated = true;
        repaint();
    }

    if (! showingKick)
        return;

    // The watch polls the display's samples on every tick, so it is asked even when the kick
    // is redrawn anyway.
    const auto changed = watch.hasChanged();
    if (changed || kickOutdated)
        renderKick();
}

void Thumbnail::renderKick()
{
    kickOutdated = false;
    // Clearing shownSample makes a later preview of the same file load it again.
    shownSample = juce::File();
    // Zoom 0 renders 8000 samples, about 0.54 s at 14700 Hz, more than the 0.333 s it shows.
    const auto length = zooms[(size_t) zoomIndex].renderLength;
    audioThumbnail.reset (2, displayRate, length);

    if (source != nullptr)
    {
        const auto& buffer = source->render (KickEngine::displayRender, 2, length, displayRate);
        // A buffer shorter than asked for is added whole; a longer one is cut to the length the
        // thumbnail was reset to.
        audioThumbnail.addBlock (0, buffer, 0, std::min (length, buffer.getNumSamples()));
        watch.rendered();
        ++renderCount;
    }
    repaint();
}

void Thumbnail::changeListenerCallback (juce::ChangeBroadcaster*)
{
    // A previewed file arrives from the thumbnail's reading thread in pieces; the kick is
    // repainted as it is rendered.
    if (! showingKick || kickOutdated)
        repaint();
}

//=== zoom and drag-out ========================================================================
void Thumbnail::nextZoom()
{
    // Each click follows next through the table: 0 → 1 → 2 → 0, showing 0.333, 0.06 and then 0.666
    // seconds.
    zoomIndex = zooms[(size_t) zoomIndex].next;
    visibleSeconds = zooms[(size_t) zoomIndex].visibleSeconds;
    // The render length depends on the zoom, so the kick is rendered again at the next tick.
    kickOutdated = true;
    repaint();
}

juce::File Thumbnail::exportAndDrag()
{
    if (source == nullptr)
        return {};

    if (beforeExport != nullptr)
        beforeExport();

    const auto result = KickFileExport::write (*source, exportFolder());
    // The writer reports failure as an empty file; its error text goes to onExportError.
    if (result.file == juce::File())
    {
        if (onExportError != nullptr)
            onExportError (result.error);
        return {};
    }

    if (startFileDrag != nullptr)
        startFileDrag (result.file);
    return result.file;
}

void Thumbnail::mouseDown (const juce::MouseEvent&) { exportedThisGesture = false; }

void Thumbnail::mouseDrag (const juce::MouseEvent& e)
{
    // One file per gesture, and only once the pointer has really moved: a click zooms.
    if (exportedThisGesture || e.getDistanceFromDragStart() < dragThresholdPixels
        || ! getLocalBounds().contains (e.getPosition()))
        return;
    exportedThisGesture = true;
    exportAndDrag();
}

void Thumbnail::mouseUp (const juce::MouseEvent& e)
{
    // A press released without moving counts as a click and steps the zoom; a gesture that
    // exported does not.
    if (! exportedThisGesture && ! e.mouseWasDraggedSinceMouseDown())
        nextZoom();
    exportedThisGesture = false;
}

//=== painting =================================================================================
void Thumbnail::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    g.fillAll (backgroundColour);

    const juce::Rectangle<int> waveArea (4, 18, w - 8, h - 36);
    g.setColour (centreLineColour);
    for (int channel = 0; channel < 2; ++channel)
    {
        const auto half = waveArea.getHeight() / 2;
        // Each channel gets half the wave area, with its centre line in the middle of that half. A
        // 100-pixel-high component gives a 64-pixel area and lines at y = 34 and y = 66.
        g.fillRect (waveArea.getX(), waveArea.getY() + channel * half + half / 2, waveArea.getWidth(), 1);
    }
    g.setColour (waveformColour);
    audioThumbnail.drawChannels (g, waveArea, 0.0, visibleSeconds, 1.0f);

    if (showingKick)
    {
        g.setColour (waveformColour.brighter (1.2f));
        g.setFont (titleFont);
        g.drawText (presetName, 8, 7, w - 16, 14, juce::Justification::centred, true);

        g.setColour (labelColour);
        g.setFont (labelFont);
        g.drawText (highPassLabel, 4, h - 20, w - 8, 20, juce::Justification::centredLeft, false);
    }
    else
    {
        g.setColour (labelColour);
        g.setFont (labelFont);
        g.drawText ("ATTACK PREVIEW", 29, 6, w - 38, 12, juce::Justification::centredRight, false);
    }

    g.setColour (labelColour);
    g.setFont (labelFont);
    g.drawText (getBottomRightText(), 4, h - 20, w - 8, 20, juce::Justification::centredRight, false);

    g.setColour (frameColour);
    g.drawRect (getLocalBounds(), 1);
}
