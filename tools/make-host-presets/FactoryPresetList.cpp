/*
 * Collects every .preset file below Presets/main, recursing into subfolders. For each file it
 * builds a path from the folders between the root and the file, then the file's name. Folders are
 * added from the outermost down, so ".../Techno.preset/Rumble.preset" gives the path Techno,
 * Rumble and the label "Techno - Rumble".
 */
#include "make-host-presets/FactoryPresetList.h"

#include <algorithm>

std::vector<FactoryPresetEntry> listFactoryMainPresets (const juce::File& factoryFolder)
{
    const auto root = factoryFolder.getChildFile ("Presets/main");
    std::vector<FactoryPresetEntry> presets;
    for (const auto& entry : juce::RangedDirectoryIterator (root, true, "*.preset", juce::File::findFiles))
    {
        FactoryPresetEntry preset;
        preset.file = entry.getFile();
        for (auto folder = preset.file.getParentDirectory(); folder != root && folder.isAChildOf (root);
             folder = folder.getParentDirectory())
            preset.path.insert (0, folder.getFileNameWithoutExtension());
        preset.path.add (preset.file.getFileNameWithoutExtension());
        preset.label = preset.path.joinIntoString (" - ");
        presets.push_back (std::move (preset));
    }
    // Natural comparison sorts "Kick 2" before "Kick 10", so the order depends only on the labels.
    std::sort (presets.begin(), presets.end(),
               [] (const auto& a, const auto& b) { return a.label.compareNatural (b.label) < 0; });
    return presets;
}
