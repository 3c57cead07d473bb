#include "browsers/PresetListing.h"

#include <algorithm>
#include <vector>

namespace PresetListing
{
namespace
{
juce::Array<juce::File> listSorted (const juce::File& folder, int whatToFind)
{
    if (! folder.isDirectory())
        return {};

    auto found = folder.findChildFiles (whatToFind | juce::File::ignoreHiddenFiles, false, "*.preset");
    // Upper-casing once per entry keeps sorting a large folder cheap.
    std::vector<std::pair<juce::String, juce::File>> keyed;
    keyed.reserve ((size_t) found.size());
    for (const auto& file : found)
        keyed.emplace_back (file.getFullPathName().toUpperCase(), file);
    std::sort (keyed.begin(), keyed.end(), [] (const auto& a, const auto& b) { return a.first.compare (b.first) < 0; });

    juce::Array<juce::File> sorted;
    sorted.ensureStorageAllocated ((int) keyed.size());
    for (const auto& entry : keyed)
        sorted.add (entry.second);
    return sorted;
}
} // namespace

juce::Array<juce::File> listPresetFiles (const juce::File& folder)
{
    return listSorted (folder, juce::File::findFiles);
}

juce::Array<juce::File> listPresetFolders (const juce::File& folder)
{
    return listSorted (folder, juce::File::findDirectories);
}

juce::Array<juce::File> listEntries (const juce::File& folder)
{
    auto entries = listPresetFiles (folder);
    entries.addArray (listPresetFolders (folder));
    return entries;
}

bool comesBefore (const juce::File& a, const juce::File& b)
{
    return a.getFullPathName().toUpperCase().compare (b.getFullPathName().toUpperCase()) < 0;
}
} // namespace PresetListing
