#pragma once

#include "params/ValueText.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The `option` children of a selector element, in document order, read as the host reads them.
[[nodiscard]] inline std::vector<ValueOption> readSelectorOptions (const juce::XmlElement& element)
{
    return ValueDisplay::fromElement (element).options;
}

// An option's colour: its document colour name, or the selector's own colour when it names
// none (or names no colour).
[[nodiscard]] inline juce::Colour optionColour (const ValueOption& option, juce::Colour selectorColour)
{
    return option.colourName.isEmpty() ? selectorColour
                                       : juce::Colours::findColourForName (option.colourName.trim(), selectorColour);
}
