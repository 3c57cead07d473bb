#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// Names the user types for a new preset or folder stay inside the folder they are made in:
// a name that is empty, made only of dots, or holds a path separator is refused before any
// file is touched. Returns the text to show for a refused name, none for an acceptable one.
[[nodiscard]] std::optional<juce::String> whyNameLeavesItsFolder (const juce::String& name);
