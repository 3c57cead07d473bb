#pragma once

#include "xmlgui/DisplayRenderWatch.h"

#include <juce_audio_utils/juce_audio_utils.h>

#include <array>
#include <functional>

class AudioDataSource;

// The waveform display: the current kick, rendered offline at 14700 Hz whenever something it
// depends on changed (checked every 100 ms), with the preset name, the high-pass and length
// labels and a MIDI indicator. A click steps through three time zooms; dragging out writes
// the kick as a WAV file and hands it to the desktop's drag and drop. For a second after the
// sample browser steps, it shows the chosen attack sample instead.
class Thumbnail final : public juce::Component,
                        public juce::SettableTooltipClient,
                        public juce::Timer,
                        private juce::ChangeListener
{
public:
    static constexpr double displayRate = 14700.0;
    static constexpr int refreshIntervalMilliseconds = 100;
    static constexpr int previewTicks = 10;
    static constexpr int midiIndicatorTicks = 4;

    struct Zoom
    {
        int next;
        double visibleSeconds;
        int renderLength; // samples at the display rate
    };
    static constexpr std::array<Zoom, 3> zooms{ { { 1, 0.333, 8000 }, { 2, 0.06, 2000 }, { 0, 0.666, 14000 } } };

    // The source may be null (nothing to draw); the watch decides when the kick is redrawn.
    Thumbnail (AudioDataSource* source, DisplayRenderWatch watch);
    ~Thumbnail() override;

    // Where the drag-out file goes (the system's temporary folder unless a test says otherwise).
    std::function<juce::File()> exportFolder;
    // Hands the written file to the desktop's drag and drop; returns whether a drag started.
    std::function<bool (const juce::File&)> startFileDrag;
    // Tells the user why a drag-out failed.
    std::function<void (const juce::String&)> onExportError;
    // Runs before an export render (the processor loads the export's samples then).
    std::function<void()> beforeExport;

    //=== what the element tells it ============================================================
    void setPresetName (const juce::String& text);
    void setHighPassLabel (const juce::String& text);
    void setLengthLabel (const juce::String& text);
    void showMidiIndicator();
    // The browser stepped: the layer's sample (which the step may have left unchanged) stays
    // on screen for a second. Without a sample there is nothing to preview.
    void startPreview (const juce::File& sample);
    void showFile (const juce::File& file);
    void showKick();

    //=== the 100 ms refresh ===================================================================
    void timerCallback() override;

    //=== state ================================================================================
    [[nodiscard]] int getZoomIndex() const noexcept { return zoomIndex; }
    [[nodiscard]] double getVisibleSeconds() const noexcept { return visibleSeconds; }
    [[nodiscard]] bool isShowingKick() const noexcept { return showingKick; }
    // The sample file the display holds instead of the kick, if any.
    [[nodiscard]] const juce::File& getShownSample() const noexcept { return shownSample; }
    [[nodiscard]] bool isMidiIndicatorShown() const noexcept { return midiCountdown > 0; }
    [[nodiscard]] const juce::String& getPresetName() const noexcept { return presetName; }
    [[nodiscard]] const juce::String& getHighPassLabel() const noexcept { return highPassLabel; }
    [[nodiscard]] const juce::String& getLengthLabel() const noexcept { return lengthLabel; }
    [[nodiscard]] int getRenderCount() const noexcept { return renderCount; }
    [[nodiscard]] const juce::AudioThumbnail& getAudioThumbnail() const noexcept { return audioThumbnail; }
    [[nodiscard]] juce::String getBottomRightText() const;

    void nextZoom();
    // The drag-out: writes the kick and starts the file drag. Returns the file (none on failure).
    juce::File exportAndDrag();

    //=== component ============================================================================
    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void renderKick();
    static void setText (juce::String& field, const juce::String& text, juce::Component& owner);

    AudioDataSource* source;
    DisplayRenderWatch watch;

    juce::Font titleFont;
    juce::Font labelFont;

    juce::AudioFormatManager formats;
    juce::AudioThumbnailCache cache{ 2 };
    juce::AudioThumbnail audioThumbnail{ 3, formats, cache };

    int zoomIndex = 0;
    double visibleSeconds = zooms[0].visibleSeconds;
    bool showingKick = true;
    juce::File shownSample;
    bool kickOutdated = true; // redraw the kick at the next tick whatever the watch says
    int previewCountdown = 0;
    int midiCountdown = 0;
    int renderCount = 0;
    bool exportedThisGesture = false;

    juce::String presetName;
    juce::String highPassLabel;
    juce::String lengthLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Thumbnail)
};
