#pragma once

#include <juce_core/juce_core.h>

// The page that explains how to build an add-on pack: the packs section of the user manual
// installed with the factory content.
[[nodiscard]] juce::URL getPackBuilderHelpLink();
