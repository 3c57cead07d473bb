#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The welcome screen over the whole editor, with the set-up wizard.
class ThudmorWizard final : public juce::Component
{
public:
    ThudmorWizard();

    // Whether the editor fades it in when it opens.
    [[nodiscard]] static constexpr bool isAvailable() noexcept { return false; }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThudmorWizard)
};
