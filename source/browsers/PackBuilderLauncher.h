#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// "Build Add-on Pack" from a preset tree: opens the pack builder for a folder of presets over
// the editor that holds `from`. Returns false (and tells the user why) when no builder can
// be shown.
bool openPackBuilder (const juce::File& folder, juce::Component& from);
