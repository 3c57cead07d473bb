#pragma once

#include <juce_core/juce_core.h>

// Writes an attack bank preset for `source` into `bankFile`: a bank that starts the attack
// layer on one sample, from which the sample browser steps through the rest of its folder.
// The source is a folder (its first ".wav", ".aif" or ".aiff" file by name is the sample) or
// one such file. The bank's folder must exist. Returns an empty text on success, otherwise
// what went wrong; nothing is written then.
[[nodiscard]] juce::String makeAttackBank (const juce::File& source, const juce::File& bankFile);
