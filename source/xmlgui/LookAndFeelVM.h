#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The plug-in's dark style for every framework widget.
class LookAndFeelVM : public juce::LookAndFeel_V2
{
public:
    LookAndFeelVM();
    ~LookAndFeelVM() override;

    // A font on the primary typeface at 14 + offset points.
    [[nodiscard]] static juce::Font getOffsetFont (float offset);
};
