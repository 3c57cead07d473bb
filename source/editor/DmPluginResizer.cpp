#include "editor/DmPluginResizer.h"

#include "editor/WindowSizes.h"

namespace
{
constexpr int cornerSize = 16;
constexpr int snapshotHoldMilliseconds = 100;
} // namespace

//=== CornerResizer ============================================================================
DmPluginResizer::CornerResizer::CornerResizer (juce::Component& componentToResize,
                                               juce::ComponentBoundsConstrainer* constrainerToUse)
    : juce::ResizableCornerComponent (&componentToResize, constrainerToUse)
{
    setName ("resize corner");
}

void DmPluginResizer::CornerResizer::paint (juce::Graphics& g)
{
    // Three dots along the diagonal, faint enough to sit on any background.
    g.setColour (juce::Colour (0x4cd3d3d3));
    const auto w = (float) getWidth();
    const auto dot = w / 4.0f;
    for (int i = 0; i < 3; ++i)
    {
        const auto offset = (float) (i + 1) * dot;
        g.fillEllipse (w - offset - 1.0f, w - dot * 1.2f - 1.0f, dot * 0.8f, dot * 0.8f);
        if (i > 0)
            g.fillEllipse (w - dot * 1.2f - 1.0f, w - offset - 1.0f, dot * 0.8f, dot * 0.8f);
    }
}

void DmPluginResizer::CornerResizer::mouseDoubleClick (const juce::MouseEvent&)
{
    if (onDoubleClick != nullptr)
        onDoubleClick();
}

//=== DelayedCaller ============================================================================
void DmPluginResizer::DelayedCaller::call (int id, std::function<void()> callback, int milliseconds)
{
    calls[id] = std::move (callback);
    startTimer (id, milliseconds);
}

void DmPluginResizer::DelayedCaller::cancelAll()
{
    for (const auto& [id, callback] : calls)
        stopTimer (id);
    calls.clear();
}

void DmPluginResizer::DelayedCaller::timerCallback (int id)
{
    stopTimer (id);
    const auto found = calls.find (id);
    if (found == calls.end())
        return;
    const auto callback = std::move (found->second);
    calls.erase (found);
    if (callback != nullptr)
        callback();
}

//=== DmPluginResizer ==========================================================================
DmPluginResizer::DmPluginResizer (juce::AudioProcessorEditor& editorToResize, int width, int height)
    : baseWidth (width)
    , baseHeight (height)
    , editor (editorToResize)
{
    setName ("content");
    editor.addComponentListener (this);

    constrainer.setMinimumWidth (baseWidth / 2);
    constrainer.setMaximumWidth (baseWidth * 2);
    constrainer.setMinimumHeight (baseHeight / 2);
    constrainer.setFixedAspectRatio ((double) baseWidth / (double) baseHeight);

    corner = std::make_unique<CornerResizer> (editor, &constrainer);
    corner->addMouseListener (this, false);
    corner->onDoubleClick = [this] { editor.setSize (baseWidth, baseHeight); };
    corner->setAlwaysOnTop (true);
    editor.addAndMakeVisible (*corner);

    savedZoom = loadZoom();
    const auto zoom = juce::jlimit (WindowSizes::smallestZoom, WindowSizes::largestZoom, savedZoom);
    setBounds (0, 0, baseWidth, baseHeight);
    editor.setResizable (true, false);
    editor.setSize (juce::roundToInt ((float) baseWidth * zoom), juce::roundToInt ((float) baseHeight * zoom));
    editor.setConstrainer (&constrainer);

    ready = true;
}

DmPluginResizer::~DmPluginResizer()
{
    editor.removeComponentListener (this);
    delayedCaller.cancelAll();
    snapshotView.reset();
    if (corner != nullptr)
        corner->removeMouseListener (this);
    corner.reset();
}

float DmPluginResizer::loadZoom() { return WindowSizes::loadZoom(); }

void DmPluginResizer::setBackground (EditorArtwork& artwork)
{
    background = &artwork;
    repaint();
}

float DmPluginResizer::currentScale() const { return (float) editor.getWidth() / (float) baseWidth; }

void DmPluginResizer::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    if (&component != &editor || ! wasResized)
        return;

    if (ready && currentScale() != savedZoom)
    {
        savedZoom = currentScale();
        WindowSizes::saveZoom (savedZoom);
    }

    const auto transform = juce::AffineTransform::scale (currentScale());
    setTransform (transform);
    if (snapshotView != nullptr)
        snapshotView->setTransform (transform);
    resized();
}

void DmPluginResizer::resized()
{
    if (corner != nullptr)
    {
        corner->setBounds (editor.getWidth() - cornerSize, editor.getHeight() - cornerSize, cornerSize, cornerSize);
        corner->toFront (false);
    }
    if (snapshotView != nullptr)
        snapshotView->setBounds (0, 0, getWidth(), getHeight());
}

void DmPluginResizer::paint (juce::Graphics& g)
{
    if (background == nullptr || ! background->drawBackground (g, getLocalBounds()))
        g.fillAll (juce::Colour (0xff1a1a1a));
}

void DmPluginResizer::mouseDrag (const juce::MouseEvent& event)
{
    if (event.eventComponent != corner.get())
        return;

    if (snapshotView == nullptr)
    {
        snapshotImage = createComponentSnapshot (getLocalBounds(), true, 1.0f);
        snapshotView = std::make_unique<juce::ImageComponent> ("resize snapshot");
        snapshotView->setImage (snapshotImage, juce::RectanglePlacement::stretchToFit);
        snapshotView->setInterceptsMouseClicks (false, false);
        snapshotView->setAlwaysOnTop (true);
        snapshotView->setTransform (juce::AffineTransform::scale (currentScale()));
        editor.addAndMakeVisible (*snapshotView);
        corner->setAlwaysOnTop (true);
        corner->toFront (false);
        resized();
    }

    // Each drag event puts the live interface back a moment after it: a pause in the drag
    // shows the real controls, the next movement takes a fresh snapshot.
    delayedCaller.call (
        nextCallId++,
        [this]
        {
            removeSnapshot();
            repaint();
        },
        snapshotHoldMilliseconds);
}

void DmPluginResizer::mouseUp (const juce::MouseEvent& event)
{
    if (event.eventComponent != corner.get())
        return;

    removeSnapshot();
    repaint();
    delayedCaller.cancelAll();
}

void DmPluginResizer::removeSnapshot()
{
    snapshotView.reset();
    snapshotImage = {};
}
