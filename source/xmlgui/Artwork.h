#pragma once

#include <juce_graphics/juce_graphics.h>

// A picture embedded in the program, by the name of its file in resources/artwork
// ("background.png"); an invalid image when there is none.
[[nodiscard]] juce::Image loadArtwork (const juce::String& fileName);
