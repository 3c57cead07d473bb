// make-vst3-presets: turns plug-in state blobs into VST3 preset files through the built VST3
// itself. JUCE's VST3 host loads the bundle, hands each state to the plug-in's component and
// asks for a preset file, which holds the component's own state, the controller's and the
// plug-in's class ID.
//
//   make-vst3-presets VST3_BUNDLE FACTORY_DIR STATES_DIR OUTPUT_DIR
//
// Every STATES_DIR/NAME.state becomes OUTPUT_DIR/NAME.vstpreset.

#include "common/ScopedToolHome.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <iostream>

namespace
{
int fail (const juce::String& message)
{
    std::cerr << "make-vst3-presets: " << message << std::endl;
    return 1;
}

juce::MemoryBlock presetFileOf (juce::AudioPluginInstance& plugin)
{
    struct Reader final : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { preset = client.getPreset(); }
        juce::MemoryBlock preset;
    } reader;
    plugin.getExtensions (reader);
    return reader.preset;
}

// The host's state form of JUCE's VST3 host, holding only the component's state.
juce::MemoryBlock hostStateWith (const juce::MemoryBlock& pluginState)
{
    juce::XmlElement document ("VST3PluginState");
    document.createNewChildElement ("IComponent")->addTextElement (pluginState.toBase64Encoding());
    juce::MemoryBlock hostState;
    juce::AudioProcessor::copyXmlToBinary (document, hostState);
    return hostState;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 5)
    {
        std::cerr << "usage: make-vst3-presets VST3_BUNDLE FACTORY_DIR STATES_DIR OUTPUT_DIR\n";
        return 2;
    }

    const auto here = juce::File::getCurrentWorkingDirectory();
    const auto bundle = here.getChildFile (argv[1]);
    const auto states = here.getChildFile (argv[3]);
    const auto output = here.getChildFile (argv[4]);
    const ScopedToolHome home (here.getChildFile (argv[2]));
    if (! home.isReady())
        return fail ("cannot make a temporary home");

    const juce::ScopedJuceInitialiser_GUI juce;
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, bundle.getFullPathName());
    if (types.isEmpty())
        return fail ("no plug-in in " + bundle.getFullPathName());

    juce::String error;
    const auto plugin = format.createInstanceFromDescription (*types.getFirst(), 48000.0, 512, error);
    if (plugin == nullptr)
        return fail ("cannot load " + bundle.getFullPathName() + ": " + error);

    if (const auto created = output.createDirectory(); created.failed())
        return fail ("cannot create " + output.getFullPathName() + ": " + created.getErrorMessage());

    auto files = states.findChildFiles (juce::File::findFiles, false, "*.state");
    files.sort();
    if (files.isEmpty())
        return fail ("no states in " + states.getFullPathName());

    for (const auto& file : files)
    {
        juce::MemoryBlock state;
        if (! file.loadFileAsData (state))
            return fail ("cannot read " + file.getFullPathName());

        const auto hostState = hostStateWith (state);
        plugin->setStateInformation (hostState.getData(), (int) hostState.getSize());
        const auto preset = presetFileOf (*plugin);
        if (preset.isEmpty())
            return fail ("the plug-in gave no preset for " + file.getFileName());

        const auto target = output.getChildFile (file.getFileNameWithoutExtension() + ".vstpreset");
        if (! target.replaceWithData (preset.getData(), preset.getSize()))
            return fail ("cannot write " + target.getFullPathName());
    }

    std::cout << "made " << files.size() << " VST3 presets in " << output.getFullPathName() << std::endl;
    return 0;
}
