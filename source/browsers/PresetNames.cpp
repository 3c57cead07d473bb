/*
 * Checks the typed name in a fixed order (empty, then separators, then only dots) and returns the
 * text for the first rule it breaks.
 */
#include "browsers/PresetNames.h"

std::optional<juce::String> whyNameLeavesItsFolder (const juce::String& name)
{
    if (name.trim().isEmpty())
        return juce::String ("Please type a name.");
    if (name.containsAnyOf ("/\\"))
        return juce::String ("A name cannot contain \"/\" or \"\\\": it would place the file outside this folder.");
    // The name is trimmed first, so " .. " is refused too; "..x" passes because it holds more than
    // dots.
    if (name.trim().containsOnly ("."))
        return juce::String ("\"" + name + "\" is not a name: a name made only of dots would point outside this "
                                           "folder.");
    return std::nullopt;
}
