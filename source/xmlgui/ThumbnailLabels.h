#pragma once

#include <juce_core/juce_core.h>

// The texts under the waveform display.
namespace ThumbnailLabels
{
// The nearest note to a frequency and its distance in cents ("E1.0" for 41.2 Hz, "G#1.3" for
// 52 Hz); empty when the frequency lies more than 9 cents from every note.
[[nodiscard]] juce::String noteLabel (double frequency);

// " HPF:" limit "Hz " note, the limit with at most six significant digits (" HPF:30Hz E1.0").
[[nodiscard]] juce::String highPassLabel (float limit, const juce::String& note);

// The kick's length in sixteenth notes at the tempo, one decimal ("16ths:0.8 ").
[[nodiscard]] juce::String lengthLabel (float attack, float hold, float decay, float tempo);

// Note name with octave, C4 being MIDI note 60.
[[nodiscard]] juce::String noteName (int midiNote);
} // namespace ThumbnailLabels
