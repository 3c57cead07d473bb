#include "browsers/PresetListing.h"

namespace
{
juce::Array<juce::File> listSorted (const juce::File& folder, int whatToFind)
{
    auto found = folder.findChildFiles (whatToFind | juce::File::ignoreHiddenFiles, false,
                                        PresetListing::presetWildcard, juce::File::FollowSymlinks::no);
    PresetListing::sortByPath (found);
    return found;
}
} // namespace

namespace PresetListing
{
juce::Array<juce::File> presetFiles (const juce::File& folder) { return listSorted (folder, juce::File::findFiles); }

juce::Array<juce::File> presetFolders (const juce::File& folder)
{
    return listSorted (folder, juce::File::findDirectories);
}

void sortByPath (juce::Array<juce::File>& files)
{
    // JUCE compares ignoring case by upper-casing each code point, which is the listing rule.
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b)
               {
                   const auto& pathA = a.getFullPathName();
                   const auto& pathB = b.getFullPathName();
                   // Names differing only in case still get one fixed order.
                   const auto order = pathA.compareIgnoreCase (pathB);
                   return order != 0 ? order < 0 : pathA.compare (pathB) < 0;
               });
}

juce::String displayName (const juce::File& file) { return file.getFileNameWithoutExtension(); }
} // namespace PresetListing
