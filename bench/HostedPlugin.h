#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The built VST3 bundle loaded through JUCE's own hosting, as a DAW loads it; null with the
// format's error text when it cannot be made.
[[nodiscard]] std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin (double sampleRate, int blockSize,
                                                                          juce::String& error);

// A fresh process's first editor open (--open-editor): the time from asking the hosted
// plug-in for its editor until its window shows the drawn editor. Prints "open_ms <ms>
// create_ms <ms>" (create: until the host had the editor) and returns 0, or prints the
// problem and returns 1.
int measureFirstEditorOpen (bool withWelcomeScreen);
