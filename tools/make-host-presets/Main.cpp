// make-host-presets: the factory main presets as presets that hosts list. Each preset is
// loaded through the plug-in's own processor and preset stores, exactly as the render tool
// loads it, and the processor's state is taken as a host saves it:
//   OUTPUT/states/LABEL.state          the plug-in's state blob, which make-vst3-presets turns
//                                      into a VST3 preset file through the built VST3
//   OUTPUT/lv2/Thud Mor Presets.lv2    an LV2 bundle with one preset per factory preset
//
//   make-host-presets FACTORY_DIR OUTPUT_DIR

#include "common/ScopedToolHome.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "make-host-presets/FactoryPresetList.h"
#include "make-host-presets/Lv2PresetBundle.h"
#include "support/Folders.h"
#include "thudmor-render/KickRenderer.h"

#include <juce_events/juce_events.h>

#include <iostream>

namespace
{
int fail (const juce::String& message)
{
    std::cerr << "make-host-presets: " << message << std::endl;
    return 1;
}

// The state of a fresh processor that loaded the preset, as the host would store it.
juce::String stateOf (const FactoryPresetEntry& preset, juce::MemoryBlock& state)
{
    KickRenderer renderer;
    if (auto error = renderer.loadMainPreset (preset.file.getFullPathName()); error.isNotEmpty())
        return error;
    renderer.getProcessor().getStateInformation (state);
    return {};
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: make-host-presets FACTORY_DIR OUTPUT_DIR\n";
        return 2;
    }

    const auto factory = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const auto output = juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]);
    const ScopedToolHome home (factory);
    if (! home.isReady())
        return fail ("cannot make a temporary home");

    const juce::ScopedJuceInitialiser_GUI juce;
    setFactoryFolderOverride (factory);

    const auto presets = listFactoryMainPresets (factory);
    if (presets.empty())
        return fail ("no main presets below " + factory.getFullPathName());

    const auto states = output.getChildFile ("states");
    if (const auto created = states.createDirectory(); created.failed())
        return fail ("cannot create " + states.getFullPathName() + ": " + created.getErrorMessage());

    std::vector<Lv2Preset> lv2Presets;
    for (const auto& preset : presets)
    {
        Lv2Preset lv2{ preset.path, preset.label, {} };
        if (auto error = stateOf (preset, lv2.state); error.isNotEmpty())
            return fail (error);
        if (const auto file = states.getChildFile (preset.label + ".state");
            ! file.replaceWithData (lv2.state.getData(), lv2.state.getSize()))
            return fail ("cannot write " + file.getFullPathName());
        lv2Presets.push_back (std::move (lv2));
    }

    const auto bundle = output.getChildFile ("lv2/Thud Mor Presets.lv2");
    if (auto error = writeLv2PresetBundle (bundle, THUDMOR_LV2_PLUGIN_URI, lv2Presets); error.isNotEmpty())
        return fail (error);

    std::cout << "made " << presets.size() << " host presets in " << output.getFullPathName() << std::endl;
    return 0;
}
