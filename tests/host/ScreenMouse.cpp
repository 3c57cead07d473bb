/*
 * Drives and reads an X11 display for the host tests. The XTest extension fakes pointer and key
 * events, and Xlib queries find mapped override-redirect top-level windows, mapped child windows
 * of a given size, and screen pixels. The constructor opens one display connection and keeps it in
 * Connection. If XTest is missing, the connection is closed again; isAvailable then reports false,
 * and every other method returns early without acting or with an empty result. Each event method
 * ends with XSync.
 */
#include "host/ScreenMouse.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

struct ScreenMouse::Connection
{
    // Null when no display could be opened or the display lacks XTest.
    Display* display = nullptr;
};

ScreenMouse::ScreenMouse()
    : connection (std::make_unique<Connection>())
{
    // A null name opens the display that the DISPLAY environment variable names.
    connection->display = XOpenDisplay (nullptr);
    if (connection->display == nullptr)
        return;

    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    // Without XTest no event can be faked, so the connection is closed and the object reports
    // itself unavailable.
    if (! XTestQueryExtension (connection->display, &eventBase, &errorBase, &major, &minor))
    {
        XCloseDisplay (connection->display);
        connection->display = nullptr;
    }
}

ScreenMouse::~ScreenMouse()
{
    if (connection->display != nullptr)
        XCloseDisplay (connection->display);
}

bool ScreenMouse::isAvailable() const noexcept { return connection->display != nullptr; }

void ScreenMouse::click (juce::Point<int> screenPosition)
{
    auto* display = connection->display;
    if (display == nullptr)
        return;
    // Screen -1 means the pointer's current screen, and CurrentTime lets the server stamp the
    // events. Button 1 is then pressed and released at once at that spot.
    XTestFakeMotionEvent (display, -1, screenPosition.x, screenPosition.y, CurrentTime);
    XTestFakeButtonEvent (display, 1, True, CurrentTime);
    XTestFakeButtonEvent (display, 1, False, CurrentTime);
    // XSync flushes the queue and waits until the server has handled the faked events before the
    // caller turns the host loop.
    XSync (display, False);
}

void ScreenMouse::moveTo (juce::Point<int> screenPosition)
{
    auto* display = connection->display;
    if (display == nullptr)
        return;
    XTestFakeMotionEvent (display, -1, screenPosition.x, screenPosition.y, CurrentTime);
    XSync (display, False);
}

void ScreenMouse::pressKey (unsigned long keySymbol, bool withShift, bool withControl)
{
    auto* display = connection->display;
    if (display == nullptr)
        return;
    const auto shift = XKeysymToKeycode (display, XK_Shift_L);
    const auto control = XKeysymToKeycode (display, XK_Control_L);
    const auto key = XKeysymToKeycode (display, (KeySym) keySymbol);
    // Control goes down before Shift, and both go down before the key; they come up in reverse
    // order afterwards, as a held chord would.
    if (withControl)
        XTestFakeKeyEvent (display, control, True, CurrentTime);
    if (withShift)
        XTestFakeKeyEvent (display, shift, True, CurrentTime);
    XTestFakeKeyEvent (display, key, True, CurrentTime);
    XTestFakeKeyEvent (display, key, False, CurrentTime);
    if (withShift)
        XTestFakeKeyEvent (display, shift, False, CurrentTime);
    if (withControl)
        XTestFakeKeyEvent (display, control, False, CurrentTime);
    XSync (display, False);
}

std::vector<juce::Rectangle<int>> ScreenMouse::popupWindows() const
{
    std::vector<juce::Rectangle<int>> areas;
    auto* display = connection->display;
    if (display == nullptr)
        return areas;

    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // Only direct children of the root are checked; a failed query gives an empty list.
    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) == 0)
        return areas;

    for (unsigned int i = 0; i < count; ++i)
    {
        XWindowAttributes attributes{};
        // Only windows that are viewable and override-redirect, so not managed by the window
        // manager, count; a child whose attributes cannot be read is skipped.
        if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable
            && attributes.override_redirect)
            areas.emplace_back (attributes.x, attributes.y, attributes.width, attributes.height);
    }
    if (children != nullptr)
        XFree (children);
    return areas;
}

bool ScreenMouse::hasViewableDescendant (unsigned long window, int width, int height) const
{
    auto* display = connection->display;
    if (display == nullptr)
        return false;

    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // If the tree cannot be queried, the answer is false and the search goes no deeper.
    if (XQueryTree (display, (Window) window, &root, &parent, &children, &count) == 0)
        return false;

    bool found = false;
    for (unsigned int i = 0; i < count && ! found; ++i)
    {
        XWindowAttributes attributes{};
        if (XGetWindowAttributes (display, children[i], &attributes) != 0 && attributes.map_state == IsViewable
            && attributes.width == width && attributes.height == height)
            found = true;
        else
            found = hasViewableDescendant (children[i], width, height);
    }
    if (children != nullptr)
        XFree (children);
    return found;
}

juce::Colour ScreenMouse::pixelAt (juce::Point<int> screenPosition) const
{
    auto* display = connection->display;
    if (display == nullptr)
        return {};

    auto* image =
        XGetImage (display, DefaultRootWindow (display), screenPosition.x, screenPosition.y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};
    // A 24-bit TrueColor screen: 0xRRGGBB.
    const auto pixel = XGetPixel (image, 0, 0);
    XDestroyImage (image);
    // Only the low 24 bits are kept and alpha is forced to opaque; any failure above returns the
    // default, transparent black, colour.
    return juce::Colour ((juce::uint32) (0xff000000u | (pixel & 0xffffffu)));
}

juce::Image ScreenMouse::grab (juce::Rectangle<int> screenArea) const
{
    auto* display = connection->display;
    // An empty area returns a null image instead of asking XGetImage for a zero-sized region.
    if (display == nullptr || screenArea.isEmpty())
        return {};

    auto* image =
        XGetImage (display, DefaultRootWindow (display), screenArea.getX(), screenArea.getY(),
                   (unsigned int) screenArea.getWidth(), (unsigned int) screenArea.getHeight(), AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};

    // The image is not cleared because every pixel is written below, each made opaque in the same
    // way as pixelAt.
    juce::Image picture (juce::Image::RGB, screenArea.getWidth(), screenArea.getHeight(), false);
    for (int y = 0; y < screenArea.getHeight(); ++y)
        for (int x = 0; x < screenArea.getWidth(); ++x)
            picture.setPixelAt (x, y,
                                juce::Colour ((juce::uint32) (0xff000000u | (XGetPixel (image, x, y) & 0xffffffu))));
    XDestroyImage (image);
    return picture;
}
