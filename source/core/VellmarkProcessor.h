#pragma once

#include "core/AudioDataSource.h"
#include "params/ProcessorParameterStore.h"

namespace juce
{
class AudioProcessor;
}
class EditHistory;
class PresetTranslatorThudmor;
struct PresetStoreList;

// The plug-in independent part of the processor: its parameter store, and the render
// interface it offers the editor.
class VellmarkProcessor : public AudioDataSource
{
public:
    [[nodiscard]] ProcessorParameterStore& getParameterStore() noexcept { return parameterStore; }
    [[nodiscard]] const ProcessorParameterStore& getParameterStore() const noexcept { return parameterStore; }

    // What the editor reaches through this interface: the host-facing processor (for the
    // host's change notifications), the preset translator, the preset stores and the history
    // of the user's edits.
    [[nodiscard]] virtual juce::AudioProcessor& getHostProcessor() noexcept = 0;
    [[nodiscard]] virtual PresetTranslatorThudmor& getPresetTranslator() noexcept = 0;
    [[nodiscard]] virtual PresetStoreList& getPresetStores() noexcept = 0;
    [[nodiscard]] virtual EditHistory& getEditHistory() noexcept = 0;

protected:
    ProcessorParameterStore parameterStore;
};
