#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

class VellmarkKick7702AudioProcessor;

// How the processor gets its editor without knowing one: the plug-in's GUI layer installs,
// once per process and before any processor is made, the function that makes each
// instance's hook. The hook also keeps what the instance's editors share for as long as the
// instance lives. Without one installed (a processor in a test or a tool), there is no editor.
class EditorHook
{
public:
    using Maker = std::function<std::unique_ptr<EditorHook>()>;

    virtual ~EditorHook() = default;

    [[nodiscard]] virtual juce::AudioProcessorEditor* createEditor (VellmarkKick7702AudioProcessor& processor) = 0;

    static void install (Maker maker);
    // The installed maker's hook, or null.
    [[nodiscard]] static std::unique_ptr<EditorHook> make();
};
