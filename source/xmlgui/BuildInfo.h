#pragma once

#include <juce_core/juce_core.h>

// What the program knows about its own build, for the about text.
namespace BuildInfo
{
// The compiler's date ("Mmm dd yyyy") and time ("hh:mm:ss") of this build.
[[nodiscard]] juce::String date();
[[nodiscard]] juce::String time();

// The source revision the build was configured from ("unknown" outside a git checkout).
[[nodiscard]] juce::String revision();

// The lines appended to the about text: the version, three blank lines, then the build's date,
// time and revision, each on its own line.
[[nodiscard]] juce::String aboutFooter();
} // namespace BuildInfo
