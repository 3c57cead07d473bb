#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

// What a key does to a knob that has the keyboard focus. The arrow keys step it (up and right
// raise it), in fine steps with Shift; Page Up and Page Down take coarse steps; Home and End go
// to its ends; Enter opens its typed-value entry. Steps are shares of the knob's travel, so a
// skewed knob steps as evenly as it turns. Keys with Ctrl or Alt are left to the editor's
// shortcuts.
namespace KnobKeys
{
inline constexpr double step = 0.01;
inline constexpr double fineStep = 0.001;
inline constexpr double coarseStep = 0.1;

// The value the key takes the knob to, or nothing for a key that does not move knobs.
[[nodiscard]] std::optional<double> valueAfter (juce::Slider& knob, const juce::KeyPress& key);

// Whether the key opens the knob's typed-value entry.
[[nodiscard]] bool opensValueEntry (const juce::KeyPress& key);

// Whether any key that moves knobs is held down now (a held key repeats its step).
[[nodiscard]] bool isSteppingKeyDown();
} // namespace KnobKeys
