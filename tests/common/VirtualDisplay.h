#pragma once

#include <juce_core/juce_core.h>

// An X display for the host tests that open real windows (a plug-in's editor only exists
// inside a window of the host). With DISPLAY set, that display is used; otherwise the first
// call starts a private Xvfb on a free display number (1920 x 1600, 24 bits), points DISPLAY
// at it and stops it when the process ends. Call it before anything in the process opens a
// window: JUCE connects to the display once, at its first window.
class VirtualDisplay final
{
public:
    // Whether a display is available; `why` says what failed otherwise.
    [[nodiscard]] static bool ensure (juce::String& why);

    // The display this process uses (":N"), empty before ensure.
    [[nodiscard]] static juce::String name();

    // For a process that may not have a display yet: without DISPLAY, JUCE falls back to
    // ":0", which on a test machine is the private Xvfb of another test process running
    // beside this one, and which vanishes when that process ends, taking this one with it.
    // Points DISPLAY at a display that cannot exist until ensure() provides a real one.
    static void refuseBorrowed();
};
