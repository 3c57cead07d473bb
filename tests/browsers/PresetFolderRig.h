#pragma once

#include "common/TestEnvironment.h"
#include "support/Folders.h"

#include <juce_core/juce_core.h>

// Preset folders for one test: a temporary factory folder (in place of the source tree's for
// the test's lifetime, unless the test wants the shipped library) and emptied user preset
// roots in the test process's home.
class PresetFolderRig
{
public:
    enum class Factory
    {
        temporary,
        shipped
    };

    explicit PresetFolderRig (Factory factoryToUse = Factory::temporary)
        : previousFactory (getFactoryFolder())
    {
        if (factoryToUse == Factory::shipped)
            setFactoryFolderOverride (juce::File (THUDMOR_FACTORY_DIR));
        else
            setFactoryFolderOverride (factory.get());
        for (const auto* kind : { "main", "attack" })
        {
            if (factoryToUse == Factory::temporary)
                factoryRoot (kind).createDirectory();
            userRoot (kind).deleteRecursively();
            userRoot (kind).createDirectory();
        }
    }

    ~PresetFolderRig()
    {
        for (const auto* kind : { "main", "attack" })
            userRoot (kind).deleteRecursively();
        setFactoryFolderOverride (previousFactory);
    }

    PresetFolderRig (const PresetFolderRig&) = delete;
    PresetFolderRig& operator= (const PresetFolderRig&) = delete;

    [[nodiscard]] static juce::File factoryRoot (const juce::String& kind = "main")
    {
        return getFactoryFolder().getChildFile ("Presets/" + kind);
    }

    [[nodiscard]] static juce::File userRoot (const juce::String& kind = "main")
    {
        return getUserDataFolder().getChildFile ("Presets/" + kind);
    }

    // A main preset whose body decay tells it apart, with an optional description.
    static juce::File writePreset (const juce::File& file, float bodyDecay, const juce::String& blurb = {})
    {
        file.getParentDirectory().createDirectory();
        juce::String text;
        text << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<VELLMARK>\r\n"
             << "  <float body_decay=\"" << juce::String (bodyDecay) << "\"/>\r\n"
             << "  <data><preset_name_all>x</preset_name_all>"
             << (blurb.isEmpty() ? juce::String() : "<blurb>" + blurb + "</blurb>") << "</data>\r\n"
             << "  <info version=\"1.9.7\" compatibilitymode=\"2\" plugin=\"Thud Mor\"/>\r\n</VELLMARK>\r\n";
        file.replaceWithText (text);
        return file;
    }

    // Creates the paths below `root`: names ending in "/" are folders, others presets whose
    // body decay is 100 times their position in the list.
    static void build (const juce::File& root, const juce::StringArray& paths)
    {
        for (int i = 0; i < paths.size(); ++i)
        {
            if (paths[i].endsWith ("/"))
                root.getChildFile (paths[i].dropLastCharacters (1)).createDirectory();
            else
                writePreset (root.getChildFile (paths[i]), 100.0f * (float) (i + 1));
        }
    }

    // The path of a file below `root`, "/"-separated, for readable expectations.
    static juce::String relative (const juce::File& file, const juce::File& root)
    {
        return file == juce::File() ? juce::String ("(none)") : file.getRelativePathFrom (root);
    }

private:
    juce::File previousFactory;
    ScopedTestFolder factory{ "factory" };
};
