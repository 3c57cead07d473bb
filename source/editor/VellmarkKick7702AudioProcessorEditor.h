#pragma once

#include "editor/DmPluginResizer.h"
#include "editor/HostKeyForwarder.h"
#include "editor/VellmarkPluginEditor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class VellmarkKick7702AudioProcessor;

// The window the host opens: the zoomable content with its corner handle, and the editor
// core built into it.
class VellmarkKick7702AudioProcessorEditor final : public juce::AudioProcessorEditor
{
public:
    explicit VellmarkKick7702AudioProcessorEditor (VellmarkKick7702AudioProcessor& processor);
    ~VellmarkKick7702AudioProcessorEditor() override;

    // The background is the content's; the editor itself draws nothing.
    void paint (juce::Graphics&) override {}

    [[nodiscard]] DmPluginResizer& getResizer() noexcept { return resizer; }
    [[nodiscard]] VellmarkPluginEditor& getPluginEditor() noexcept { return pluginEditor; }

private:
    VellmarkKick7702AudioProcessor* processor;
    DmPluginResizer resizer;
    // Only in a host's window (VST3, LV2): what the editor leaves of the keys goes to the host.
    std::unique_ptr<HostKeyForwarder> hostKeys;
    VellmarkPluginEditor pluginEditor; // last, so that it goes first

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VellmarkKick7702AudioProcessorEditor)
};
