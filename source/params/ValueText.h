#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

// One choice of a selector parameter: the value it stores, its label as the document writes
// it (leading spaces included) and the colour name it is drawn in (empty for the widget's own).
struct ValueOption
{
    float value = 0.0f;
    juce::String label;
    juce::String colourName;
};

// How one parameter's value reads as text, from the display settings of its document
// element. The knob, the selectors and the host all read and write values through this one
// description, so that what the host shows is what the editor shows.
struct ValueDisplay
{
    juce::String units;
    bool decibels = false;  // gain shown as dB, 0 as "-inf"
    bool noteNames = false; // a frequency that is an equal-tempered note shows as its name
    int decimalPlaces = 1;
    std::vector<ValueOption> options;

    // Takes one child of a document element if it is a display setting; false otherwise.
    bool readSetting (const juce::XmlElement& child);

    // All display settings of a parameter element; a switch (a button type) gets the options
    // Off and On.
    [[nodiscard]] static ValueDisplay fromElement (const juce::XmlElement& element);
};

namespace ValueText
{
// The value as the knob or selector shows it.
[[nodiscard]] juce::String toText (const ValueDisplay& display, double value);

// The value a typed text stands for, or nothing when the text names no value (empty, not a
// number, not a note, NaN): the caller keeps its current value. The current value supplies
// the octave of a note typed without one. The result is finite but not limited to any range.
[[nodiscard]] std::optional<double> fromText (const ValueDisplay& display, const juce::String& text,
                                              double currentValue);

// "C4" for MIDI note 60; notes 0 to 11 are in octave -1.
[[nodiscard]] juce::String noteName (int midiNote);
[[nodiscard]] double noteFrequency (double midiNote);
[[nodiscard]] double midiNoteOf (double frequency);

// The first option whose value lies within 0.1 % of v (an option at 0 matches only 0), or -1.
[[nodiscard]] int findOption (const std::vector<ValueOption>& options, double v);
[[nodiscard]] bool optionMatches (double optionValue, double v);
} // namespace ValueText
