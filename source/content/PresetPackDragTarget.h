#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The strip along the bottom of the editor where add-on packs are dropped to install them.
class PresetPackDragTarget final : public juce::Component
{
public:
    PresetPackDragTarget();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPackDragTarget)
};
