#pragma once

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <vector>

// The real mouse pointer and keyboard of the X display, driven through the XTEST extension, so
// that a plug-in's own windows receive clicks and keys exactly as from a user's hand.
class ScreenMouse final
{
public:
    ScreenMouse();
    ~ScreenMouse();

    ScreenMouse (const ScreenMouse&) = delete;
    ScreenMouse& operator= (const ScreenMouse&) = delete;

    // Whether the display could be opened and has the XTEST extension.
    [[nodiscard]] bool isAvailable() const noexcept;

    // Moves the pointer to the screen position and presses and releases the left button.
    void click (juce::Point<int> screenPosition);

    // Moves the pointer to the screen position without pressing anything (a hover).
    void moveTo (juce::Point<int> screenPosition);

    // Presses and releases a key of the display's keyboard (an X key symbol), with Shift held
    // when asked, to whichever window has the system's keyboard focus.
    void pressKey (unsigned long keySymbol, bool withShift = false, bool withControl = false);

    // The screen areas of the viewable windows that sit directly on the screen without the
    // window manager's frame: popup menus, tooltips.
    [[nodiscard]] std::vector<juce::Rectangle<int>> popupWindows() const;

    // The colour shown at a screen position.
    [[nodiscard]] juce::Colour pixelAt (juce::Point<int> screenPosition) const;

    // What the screen shows in an area (for the plug-in's own windows, which the framework's
    // component snapshots don't see).
    [[nodiscard]] juce::Image grab (juce::Rectangle<int> screenArea) const;

    // Whether a viewable window of exactly this size lies below the given top-level window
    // (an embedded plug-in view shows up as such a child).
    [[nodiscard]] bool hasViewableDescendant (unsigned long window, int width, int height) const;

private:
    struct Connection;
    std::unique_ptr<Connection> connection;
};
