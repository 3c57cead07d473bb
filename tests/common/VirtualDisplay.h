#pragma once

#include <juce_core/juce_core.h>

// An X display for tests that open real windows. When DISPLAY is already set, that display
// is used; otherwise a private Xvfb server is started on a free display number (large
// enough for the editor at zoom 2) and DISPLAY points at it until the object goes.
// Create it before JUCE's GUI is initialised: the framework connects once.
class VirtualDisplay
{
public:
    VirtualDisplay();
    ~VirtualDisplay();

    VirtualDisplay (const VirtualDisplay&) = delete;
    VirtualDisplay& operator= (const VirtualDisplay&) = delete;

    // Whether a display is available (an existing one, or the server started).
    [[nodiscard]] bool isAvailable() const noexcept { return available; }
    [[nodiscard]] const juce::String& getName() const noexcept { return name; }

private:
    int serverPid = -1;
    bool available = false;
    juce::String name;
};
