#include "browsers/PluginTour.h"
#include "browsers/PresetWalk.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "params/EditorParameterStore.h"
#include "support/Folders.h"
#include "xmlgui/ComponentRegistry.h"
#include "xmlgui/EditorResources.h"
#include "xmlgui/XmlComponentInterface.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace
{
// NEXT and PREV as the shipped document binds them, on their own.
constexpr const char* document = R"(
<root>
  <key_map><key name="preset_name_all"/></key_map>
  <object name="NEXT" gui="trigger"/>
  <object name="PREV" gui="trigger"/>
  <object name="MasterPresets" gui="presets">
    <size width="210" height="540"/>
    <folder>main</folder>
    <presetgroup>all</presetgroup>
    <bind name="next" src="next"/>
    <bind name="prev" src="prev"/>
  </object>
</root>)";

class Trigger final : public juce::Component, public XmlComponentInterface
{
public:
    void configure (const juce::XmlElement& element, juce::Component* parent) override
    {
        configureCommon (this, element);
        if (parent != nullptr)
            parent->addAndMakeVisible (this);
    }
};

// A home of its own holding a producer's library: the factory presets copied a few hundred
// times into folders of the user's preset root, and the source tree's factory content.
class Library
{
public:
    Library (int folders, int presetsPerFolder)
    {
        home = juce::File::getSpecialLocation (juce::File::tempDirectory)
                   .getNonexistentChildFile ("thudmor-bench-home", "", false);
        home.createDirectory();
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_DATA_HOME", home.getChildFile (".local/share").getFullPathName().toRawUTF8(), 1);
        setFactoryFolderOverride (juce::File (THUDMOR_FACTORY_DIR));

        const auto factory = getFactoryFolder().getChildFile ("Presets/main");
        const auto shipped = factory.findChildFiles (juce::File::findFiles, true, "*.preset");
        userRoot = getUserDataFolder().getChildFile ("Presets/main");
        for (int f = 0; f < folders; ++f)
        {
            const auto folder = userRoot.getChildFile ("Folder " + juce::String (f).paddedLeft ('0', 2) + ".preset");
            folder.createDirectory();
            for (int p = 0; p < presetsPerFolder; ++p)
                shipped[(f * presetsPerFolder + p) % shipped.size()].copyFileTo (
                    folder.getChildFile ("Kick " + juce::String (p).paddedLeft ('0', 3) + ".preset"));
        }
        first = userRoot.getChildFile ("Folder 00.preset/Kick 000.preset");
    }

    ~Library() { home.deleteRecursively(); }

    juce::File home, userRoot, first;
};

// The processor and an editor store holding the main preset manager.
struct Editor
{
    Editor()
    {
        registerEditorComponents (store);
        store.registerComponent ("trigger", [] { return std::make_unique<Trigger>(); });
        content.setSize (222, 750);
        store.pushParent (&content);
        store.build (document);
    }

    void press (const juce::String& key)
    {
        store.sendMessageFromEditor (PMsgFloat (PMsg::change, store.getKeyIndex (key), 1.0f));
    }

    VellmarkKick7702AudioProcessor processor;
    juce::Component content;
    EditorResources resources;
    PluginTour tour;
    EditorParameterStore store{ processor.getParameterStore(), &processor, &processor.getTranslator(), resources,
                                tour };
};
} // namespace

// One NEXT through a user library of 300 presets in 15 folders: the walk, reading and
// translating the preset, applying it to the processor and publishing its name. At the end of
// the library the walk starts again from the first preset (not timed).
static void PresetNextStepUserLibrary (benchmark::State& state)
{
    const Library library (15, 20);
    Editor editor;
    auto& user = editor.processor.getPresetStore ("main", false);
    user.load (library.first.getFullPathName());
    for (auto _ : state)
    {
        const auto before = user.getCurrentFile();
        editor.press ("next");
        if (user.getCurrentFile() == before)
        {
            state.PauseTiming();
            user.load (library.first.getFullPathName());
            state.ResumeTiming();
        }
    }
    state.SetLabel ("walk + load + apply");
}
BENCHMARK (PresetNextStepUserLibrary)->Unit (benchmark::kMillisecond);

// NEXT round the factory library after a factory preset was picked from the drop-down (loaded
// through the user's store), with the user library beside it.
static void PresetNextStepFactoryWrap (benchmark::State& state)
{
    const Library library (15, 20);
    Editor editor;
    auto& user = editor.processor.getPresetStore ("main", false);
    user.load (getFactoryFolder().getChildFile ("Presets/main/Default.preset").getFullPathName());
    for (auto _ : state)
        editor.press ("next");
    state.SetLabel ("walk + load + apply");
}
BENCHMARK (PresetNextStepFactoryWrap)->Unit (benchmark::kMillisecond);

// The walk alone, from the last preset of one folder to the first of the next.
static void PresetWalkAcrossFolders (benchmark::State& state)
{
    const Library library (15, 20);
    const auto from = library.userRoot.getChildFile ("Folder 07.preset/Kick 019.preset");
    for (auto _ : state)
        benchmark::DoNotOptimize (PresetWalk::next (from, library.userRoot));
}
BENCHMARK (PresetWalkAcrossFolders)->Unit (benchmark::kMicrosecond);
