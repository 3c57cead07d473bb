#pragma once

#include "xmlgui/EditorArtwork.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <map>
#include <memory>

// The editor's content component. Everything is laid out once at 222 x 750; zooming (the
// corner handle or the host resizing the window) scales this component as a whole with a
// transform, and the zoom is remembered for the next editor. While the corner is dragged a
// scaled snapshot stands in for the live interface so that resizing stays smooth.
class DmPluginResizer final : public juce::Component, public juce::ComponentListener
{
public:
    // The corner handle, with a double-click that restores zoom 1.
    class CornerResizer final : public juce::ResizableCornerComponent
    {
    public:
        CornerResizer (juce::Component& componentToResize, juce::ComponentBoundsConstrainer* constrainer);

        std::function<void()> onDoubleClick;

        void paint (juce::Graphics& g) override;
        void mouseDoubleClick (const juce::MouseEvent&) override;
    };

    // Runs callbacks once, a given time after they were registered, each under its own id.
    class DelayedCaller final : public juce::MultiTimer
    {
    public:
        ~DelayedCaller() override { cancelAll(); }

        void call (int id, std::function<void()> callback, int milliseconds);
        void cancelAll();
        [[nodiscard]] bool hasPendingCalls() const noexcept { return ! calls.empty(); }

    private:
        void timerCallback (int id) override;

        std::map<int, std::function<void()>> calls;
    };

    // The editor's size limits. While the corner is dragged they also keep the window on the
    // display it is shown on, so that the handle never goes out of reach below the screen.
    class ZoomConstrainer final : public juce::ComponentBoundsConstrainer
    {
    public:
        ZoomConstrainer (juce::Component& editor, int baseWidth, int baseHeight);

        void resizeStart() override;
        void resizeEnd() override;

    private:
        void setNominalLimits();

        juce::Component& editor;
        const int baseWidth;
        const int baseHeight;
    };

    // Sets the editor up: the corner handle, the size limits and the saved zoom.
    DmPluginResizer (juce::AudioProcessorEditor& editor, int baseWidth, int baseHeight);
    ~DmPluginResizer() override;

    // The saved zoom (see WindowSizes::loadZoom).
    [[nodiscard]] static float loadZoom();

    // What the content draws behind the widgets (the artwork must outlive this component).
    void setBackground (EditorArtwork& artwork);

    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void resized() override;
    void paint (juce::Graphics& g) override;
    // The content is the editor's keyboard focus container: Tab walks its views' controls in
    // reading order.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

    [[nodiscard]] CornerResizer& getCorner() noexcept { return *corner; }
    [[nodiscard]] ZoomConstrainer& getConstrainer() noexcept { return constrainer; }
    [[nodiscard]] bool isShowingSnapshot() const noexcept { return snapshotView != nullptr; }
    [[nodiscard]] const DelayedCaller& getDelayedCaller() const noexcept { return delayedCaller; }

private:
    [[nodiscard]] float currentScale() const;
    void prepareBackground();
    void removeSnapshot();

    DelayedCaller delayedCaller;
    int nextCallId = 0;
    std::unique_ptr<juce::ImageComponent> snapshotView;
    juce::Image snapshotImage;
    int baseWidth;
    int baseHeight;
    juce::AudioProcessorEditor& editor;
    ZoomConstrainer constrainer;
    std::unique_ptr<CornerResizer> corner;
    bool ready = false;
    float savedZoom = 0.0f; // what the file holds, so that an unchanged zoom is not rewritten
    EditorArtwork* background = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DmPluginResizer)
};
