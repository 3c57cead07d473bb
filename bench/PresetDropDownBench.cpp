/*
 * Times rebuilding the FILE drop-down over a generated library of 2000 user presets. A
 * ScratchUserFolder points XDG_DATA_HOME at a fresh temporary folder. When destroyed, it restores
 * or unsets the variable and deletes the folder. It is declared first, so it is in place before
 * the processor exists and is destroyed after everything else. fillUserPresets writes the library
 * under the main store's root. The drop-down is built once before timing, so each iteration
 * measures a rebuild alone.
 */
#include "browsers/PluginTour.h"
#include "browsers/PresetDropDown.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "params/EditorParameterStore.h"
#include "xmlgui/EditorResources.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace
{
// A user data folder of its own for the run, so the benchmark never touches the real one.
class ScratchUserFolder
{
public:
    ScratchUserFolder()
    {
        // An existing value is remembered so the destructor can put it back; a variable that was
        // unset is unset again rather than left pointing at a deleted folder.
        if (const auto* value = std::getenv ("XDG_DATA_HOME"))
            previous = value;
        // getNonexistentChildFile picks a name not yet taken in the temp directory without
        // creating it, so leftover or parallel runs never share a folder.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("thudmor-browser-bench", "", false);
        ::setenv ("XDG_DATA_HOME", folder.getFullPathName().toRawUTF8(), 1);
    }

    ~ScratchUserFolder()
    {
        if (previous.has_value())
            ::setenv ("XDG_DATA_HOME", previous->c_str(), 1);
        else
            ::unsetenv ("XDG_DATA_HOME");
        // Removes the generated library together with the folder.
        folder.deleteRecursively();
    }

    // A copy would restore the variable and delete the folder twice.
    ScratchUserFolder (const ScratchUserFolder&) = delete;
    ScratchUserFolder& operator= (const ScratchUserFolder&) = delete;

private:
    juce::File folder;
    std::optional<std::string> previous;
};

// 2000 user presets, 20 in each of 100 folders.
void fillUserPresets (const juce::File& root)
{
    // Every preset gets this same small body holding one float value.
    const juce::String preset = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<VELLMARK>\r\n  <float "
                                "body_decay=\"280\"/>\r\n</VELLMARK>\r\n";
    for (int f = 0; f < 100; ++f)
    {
        // Zero padding (Folder 000 to Folder 099) keeps alphabetical order equal to numeric order.
        const auto folder = root.getChildFile ("Folder " + juce::String (f).paddedLeft ('0', 3) + ".preset");
        folder.createDirectory();
        for (int p = 0; p < 20; ++p)
            folder.getChildFile ("Kick " + juce::String (p).paddedLeft ('0', 2) + ".preset").replaceWithText (preset);
    }
}
} // namespace

// Building the FILE drop-down over a large user library: both folders read and every item made.
static void PresetDropDownBuild (benchmark::State& state)
{
    const ScratchUserFolder scratch;
    VellmarkKick7702AudioProcessor processor;
    auto& stores = *processor.getParameterStore().getPresetStores();
    // The library is written before the drop-down exists, so the drop-down's first scan already
    // sees all 2000 files.
    fillUserPresets (juce::File (getPresetStore (stores, "main", false)->getRoot()));

    EditorResources resources;

    PluginTour tour;

    EditorParameterStore store (processor.getParameterStore(), &processor, &processor.getTranslator(), resources, tour);
    PresetDropDown dropDown (store, 0, "main", "all", nullptr);
    // Fewer files means the library landed somewhere the drop-down does not read; the run reports
    // an error instead of timing a near-empty menu.
    if (dropDown.getFiles().size() < 2000)
        state.SkipWithError ("the library was not made");

    for (auto _ : state)
    {
        dropDown.rebuild();
        // Using the item count keeps the rebuilt menu from being optimised away.
        benchmark::DoNotOptimize (dropDown.getMenu().getNumItems());
    }
    state.SetLabel ("2000 presets in 100 folders");
}
BENCHMARK (PresetDropDownBuild)->Unit (benchmark::kMillisecond);
