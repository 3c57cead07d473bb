#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The name of the preset shown in the manager: white, centred, never editable, dimmed while
// there is no name.
class PresetNameEditor final : public juce::Label
{
public:
    PresetNameEditor();

    void paint (juce::Graphics& g) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNameEditor)
};
