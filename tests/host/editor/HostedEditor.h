#pragma once

#include "host/HostedKick.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

// The plug-in's editor as a DAW shows it: the host's editor for the instance inside a window
// on the desktop.
class HostedEditor final
{
public:
    explicit HostedEditor (juce::AudioPluginInstance& instance);
    ~HostedEditor();

    [[nodiscard]] juce::AudioProcessorEditor* getEditor() const noexcept { return editor; }

    // What is on the screen inside the editor's area, grabbed from the display server (the
    // plug-in draws into its own native window, which the framework's snapshots don't see).
    [[nodiscard]] juce::Image grabScreen() const;

private:
    juce::AudioPluginInstance& instance;
    juce::AudioProcessorEditor* editor = nullptr;
    std::unique_ptr<juce::DocumentWindow> window;
};

// Runs the message loop for a while (timers, the plug-in's own message handling).
void pumpMessages (int milliseconds);
