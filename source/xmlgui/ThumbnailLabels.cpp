/*
 * Formats the note, high-pass and length texts shown under the waveform display.
 */
#include "xmlgui/ThumbnailLabels.h"

#include <cmath>
#include <cstdio>

namespace ThumbnailLabels
{
juce::String noteName (int midiNote)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    const auto octave = (int) std::floor (midiNote / 12.0) - 1;
    // The double modulo keeps negative notes in range: note −1 gives index 11 and octave floor(−1
    // / 12) − 1 = −2, so "B-2".
    return juce::String (names[((midiNote % 12) + 12) % 12]) + juce::String (octave);
}

juce::String noteLabel (double frequency)
{
    if (! (frequency > 0.0) || ! std::isfinite (frequency))
        return {};

    // Pitch as a fractional MIDI note: 440 Hz gives exactly 69, so "A4.0". The cents lose their
    // sign, so a note 5 cents sharp and one 5 cents flat read the same.
    const auto pitch = 12.0 * std::log2 (frequency / 440.0) + 69.0;
    const auto note = std::round (pitch);
    const auto cents = std::abs (std::round ((pitch - note) * 100.0));
    if (cents > 9.0)
        return {};
    return noteName ((int) note) + "." + juce::String ((int) cents);
}

juce::String highPassLabel (float limit, const juce::String& note)
{
    char number[32];
    std::snprintf (number, sizeof (number), "%.6g", (double) limit);
    return " HPF:" + juce::String (number) + "Hz " + note;
}

juce::String lengthLabel (float attack, float hold, float decay, float tempo)
{
    // A sixteenth lasts 15000 / tempo ms.
    const auto sixteenths = ((double) attack + (double) hold + (double) decay) * (double) tempo * 6.666667e-5;
    return "16ths:" + juce::String (sixteenths, 1) + " ";
}
} // namespace ThumbnailLabels
