/*
 * Zooms the editor by resizing the editor itself while this content component stays at base size
 * under a scale transform of editor width over base width. The constructor applies the saved zoom,
 * clamped, and sets `ready` last, so that first sizing is not written back. The corner handle and
 * the snapshot are children of the editor, not of the content. That keeps the handle unscaled, and
 * lets the snapshot cover the live controls while the corner is dragged. `ZoomConstrainer`
 * replaces the maximum size with what fits the display only between `resizeStart` and `resizeEnd`.
 */
#include "editor/DmPluginResizer.h"

#include "editor/WindowSizes.h"
#include "xmlgui/KeyboardFocusOrder.h"

namespace
{
// Side of the corner handle in editor pixels, the same at every zoom.
constexpr int cornerSize = 16;
// How long after a drag event its scheduled removal of the snapshot fires.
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
    // At the 16-pixel size `resized` gives it, `dot` is 4. The loop puts three dots along the
    // bottom at x 11, 7 and 3, and two up the right edge at y 7 and 3, all 10.2 in from the other
    // edge: five dots in all.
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
    // An id already in use gets its callback replaced and its timer restarted.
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
    // The timer is stopped first, so each registered callback runs at most once.
    stopTimer (id);
    const auto found = calls.find (id);
    if (found == calls.end())
        return;
    // The callback is moved out and erased before it runs, so it may itself call `call` or
    // `cancelAll` without destroying the function being run.
    const auto callback = std::move (found->second);
    calls.erase (found);
    if (callback != nullptr)
        callback();
}

//=== ZoomConstrainer ==========================================================================
DmPluginResizer::ZoomConstrainer::ZoomConstrainer (juce::Component& editorToLimit, int width, int height)
    : editor (editorToLimit)
    , baseWidth (width)
    , baseHeight (height)
{
    setNominalLimits();
    // A fixed ratio keeps every zoom in the base proportions.
    setFixedAspectRatio ((double) baseWidth / (double) baseHeight);
}

void DmPluginResizer::ZoomConstrainer::setNominalLimits()
{
    // Integer division: an odd base size rounds the minimum down.
    setMinimumWidth (baseWidth / 2);
    setMaximumWidth (baseWidth * 2);
    setMinimumHeight (baseHeight / 2);
    setMaximumHeight (baseHeight * 2);
}

void DmPluginResizer::ZoomConstrainer::resizeStart()
{
    // A hidden editor, or one on no known display, keeps the nominal limits for this drag.
    const auto* display = editor.isShowing()
                              ? juce::Desktop::getInstance().getDisplays().getDisplayForRect (editor.getScreenBounds())
                              : nullptr;
    if (display == nullptr)
        return;

    // What the window adds to the right of the editor and below it: the window's own border
    // and the frame the window manager puts around it.
    const auto onScreen = editor.getScreenBounds();
    auto windowRight = 0;
    auto windowBelow = 0;
    // An editor that is its own top-level component adds no window border.
    if (auto* window = editor.getTopLevelComponent(); window != nullptr && window != &editor)
    {
        const auto windowOnScreen = window->getScreenBounds();
        windowRight = juce::jmax (0, windowOnScreen.getRight() - onScreen.getRight());
        windowBelow = juce::jmax (0, windowOnScreen.getBottom() - onScreen.getBottom());
    }
    if (auto* peer = editor.getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
        {
            windowRight += frame->getRight();
            windowBelow += frame->getBottom();
        }

    // The largest size that, placed at the editor's screen position with the window's extras
    // added, fits the display's user area.
    const auto largest =
        WindowSizes::largestFittingSize (onScreen.getTopLeft(), windowRight, windowBelow, display->userArea);
    setMaximumWidth (largest.getWidth());
    setMaximumHeight (largest.getHeight());
}

// Host-driven resizes outside a drag are held to half and double the base size again.
void DmPluginResizer::ZoomConstrainer::resizeEnd() { setNominalLimits(); }

//=== DmPluginResizer ==========================================================================
DmPluginResizer::DmPluginResizer (juce::AudioProcessorEditor& editorToResize, int width, int height)
    : baseWidth (width)
    , baseHeight (height)
    , editor (editorToResize)
    , constrainer (editorToResize, width, height)
{
    setName ("content");
    // Listening starts before the editor's first sizing, so that sizing already sets the
    // transform.
    editor.addComponentListener (this);

    corner = std::make_unique<CornerResizer> (editor, &constrainer);
    // This component sees the corner's drags and releases, which drive the snapshot.
    corner->addMouseListener (this, false);
    // Base size is zoom 1; the resize that follows saves that zoom.
    corner->onDoubleClick = [this] { editor.setSize (baseWidth, baseHeight); };
    corner->setAlwaysOnTop (true);
    editor.addAndMakeVisible (*corner);

    savedZoom = loadZoom();
    // `savedZoom` keeps the stored value unclamped, so a clamped start differs from it and is
    // saved on the first resize.
    const auto zoom = juce::jlimit (WindowSizes::smallestZoom, WindowSizes::largestZoom, savedZoom);
    setBounds (0, 0, baseWidth, baseHeight);
    // No built-in corner of JUCE's own; the custom corner above does the resizing.
    editor.setResizable (true, false);
    editor.setSize (juce::roundToInt ((float) baseWidth * zoom), juce::roundToInt ((float) baseHeight * zoom));
    editor.setConstrainer (&constrainer);

    // Set only after the first sizing, which therefore never rewrites the saved zoom.
    ready = true;
}

DmPluginResizer::~DmPluginResizer()
{
    // Pending callbacks capture `this`, so they are cancelled before any member goes.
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
    prepareBackground();
    repaint();
}

void DmPluginResizer::prepareBackground()
{
    // A zoomed view draws the full picture: it decodes while the rest of the window is made.
    if (background != nullptr && editor.getWidth() != baseWidth)
        background->prepareFullPicture();
}

// For example, an editor 333 wide over a base of 222 gives 1.5.
float DmPluginResizer::currentScale() const { return (float) editor.getWidth() / (float) baseWidth; }

void DmPluginResizer::componentMovedOrResized (juce::Component& component, bool, bool wasResized)
{
    if (&component != &editor || ! wasResized)
        return;

    // Writes only when the scale differs from what the file holds.
    if (ready && currentScale() != savedZoom)
    {
        savedZoom = currentScale();
        WindowSizes::saveZoom (savedZoom);
    }

    prepareBackground();
    const auto transform = juce::AffineTransform::scale (currentScale());
    setTransform (transform);
    // The snapshot view sits in the editor, not in this component, so it needs the same transform
    // set on it.
    if (snapshotView != nullptr)
        snapshotView->setTransform (transform);
    resized();
}

void DmPluginResizer::resized()
{
    if (corner != nullptr)
    {
        // Editor coordinates: at zoom 1.5 (333 x 1125) the corner lands at 317, 1109.
        corner->setBounds (editor.getWidth() - cornerSize, editor.getHeight() - cornerSize, cornerSize, cornerSize);
        corner->toFront (false);
    }
    if (snapshotView != nullptr)
        snapshotView->setBounds (0, 0, getWidth(), getHeight());
}

void DmPluginResizer::paint (juce::Graphics& g)
{
    // A missing background, or one that cannot draw, leaves a plain dark fill.
    if (background == nullptr || ! background->drawBackground (g, getLocalBounds()))
        g.fillAll (juce::Colour (0xff1a1a1a));
}

void DmPluginResizer::mouseDrag (const juce::MouseEvent& event)
{
    // Drags of this component itself, not of the corner, do nothing.
    if (event.eventComponent != corner.get())
        return;

    if (snapshotView == nullptr)
    {
        // Captured at base size and scale 1; the view's transform stretches it to the current
        // zoom.
        snapshotImage = createComponentSnapshot (getLocalBounds(), true, 1.0f);
        snapshotView = std::make_unique<juce::ImageComponent> ("resize snapshot");
        snapshotView->setImage (snapshotImage, juce::RectanglePlacement::stretchToFit);
        snapshotView->setInterceptsMouseClicks (false, false);
        snapshotView->setAlwaysOnTop (true);
        snapshotView->setTransform (juce::AffineTransform::scale (currentScale()));
        editor.addAndMakeVisible (*snapshotView);
        // The corner must stay above the snapshot, or the drag would lose its handle.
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
            // Ids are never reused, so earlier removals are not replaced. Each removes whatever
            // snapshot is up when it fires, and the next drag event takes a fresh one.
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
    // No removal stays scheduled once the drag has ended.
    delayedCaller.cancelAll();
}

void DmPluginResizer::removeSnapshot()
{
    snapshotView.reset();
    // Drops the image as well as its view, freeing the snapshot's memory between drags.
    snapshotImage = {};
}

std::unique_ptr<juce::ComponentTraverser> DmPluginResizer::createKeyboardFocusTraverser()
{
    // Tab order follows the controls' reading order, whatever the order the components were added
    // in.
    return std::make_unique<ReadingOrderTraverser>();
}
