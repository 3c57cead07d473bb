#pragma once

#include <juce_core/juce_core.h>

// The web pages the plug-in opens: the user manual installed with the factory content and
// the project's issue page, where feedback goes.
namespace WebPages
{
inline constexpr const char* feedbackAddress = "https://github.com/vellmark/thudmor/issues";

// The manual's start page in the factory folder.
[[nodiscard]] juce::File getManualFile();

// The manual as a file:// address, at one of its sections ("packs") when given.
[[nodiscard]] juce::URL getManual (const juce::String& section = {});

[[nodiscard]] juce::URL getFeedbackPage();
} // namespace WebPages
