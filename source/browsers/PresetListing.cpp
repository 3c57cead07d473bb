#include "browsers/PresetListing.h"

#include <filesystem>

namespace
{
// The standard library reads an entry's type from the directory itself, so listing a large
// library costs one read of each folder rather than a status query per file.
juce::Array<juce::File> listSorted (const juce::File& folder, bool wantFolders)
{
    namespace fs = std::filesystem;
    juce::Array<juce::File> found;
    const auto folderPath = folder.getFullPathName();

    std::error_code error;
    fs::directory_iterator it (fs::path (folderPath.toStdString()), fs::directory_options::skip_permission_denied,
                               error);
    for (; ! error && it != fs::directory_iterator(); it.increment (error))
    {
        const auto name = juce::String::fromUTF8 (it->path().filename().c_str());
        // The framework matches "*.preset" without regard to case here; hidden entries are a
        // save in progress or the system's own.
        if (name.startsWithChar ('.') || ! name.endsWithIgnoreCase (PresetListing::presetWildcard.substring (1)))
            continue;

        std::error_code typeError;
        // A linked folder could lead back up the tree; only real folders are entered.
        const auto isFolder = it->is_directory (typeError) && ! it->is_symlink (typeError);
        const auto isFile = ! isFolder && it->is_regular_file (typeError);
        if (wantFolders ? isFolder : isFile)
            found.add (juce::File (folderPath + "/" + name));
    }

    PresetListing::sortByPath (found);
    return found;
}
} // namespace

namespace PresetListing
{
juce::Array<juce::File> presetFiles (const juce::File& folder) { return listSorted (folder, false); }

juce::Array<juce::File> presetFolders (const juce::File& folder) { return listSorted (folder, true); }

void sortByPath (juce::Array<juce::File>& files)
{
    // JUCE compares ignoring case by upper-casing each code point, which is the listing rule.
    std::sort (files.begin(), files.end(),
               [] (const juce::File& a, const juce::File& b)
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
