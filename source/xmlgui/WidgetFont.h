#pragma once

#include "xmlgui/LookAndFeelVM.h"

// The font the small widgets label themselves with. The document's widgets ask for the
// fixed-width "Monaco" look; the plug-in draws every such label in its primary typeface, so
// the font is made on that typeface directly and looks the same under any look and feel.
[[nodiscard]] inline juce::Font widgetFont (float height) { return LookAndFeelVM::getOffsetFont (height - 14.0f); }
