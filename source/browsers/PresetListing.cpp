/*
 * Lists the preset entries of one folder and puts them in the order the menus use. listSorted
 * reads a single directory, keeps names that are not hidden and end in ".preset", and sorts them
 * by upper-cased full path. listEntries joins the file list and the folder list so that files come
 * first. comesBefore and sortByPath use the same upper-cased key, so comparing two paths agrees
 * with the order of a sorted listing.
 */
#include "browsers/PresetListing.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace PresetListing
{
namespace
{
const juce::String presetExtension = ".preset";

// The standard library reads an entry's type from the directory itself, so listing a large
// library costs one read of each folder rather than a status query per file. Linked folders
// and files count as what they point to.
juce::Array<juce::File> listSorted (const juce::File& folder, bool wantFolders)
{
    namespace fs = std::filesystem;
    juce::Array<juce::File> found;
    if (! folder.isDirectory())
        return found;

    const auto folderPath = folder.getFullPathName();
    std::error_code error;
    // The error-code overloads never throw, so a folder that cannot be read gives a short or empty
    // list instead of an exception.
    fs::directory_iterator it (fs::path (folderPath.toStdString()), fs::directory_options::skip_permission_denied,
                               error);
    for (; ! error && it != fs::directory_iterator(); it.increment (error))
    {
        const auto name = juce::String::fromUTF8 (it->path().filename().c_str());
        if (name.startsWithChar ('.') || ! name.endsWithIgnoreCase (presetExtension))
            continue;

        std::error_code typeError;
        // When a type query fails, both tests return false, so an entry whose type cannot be read
        // goes into neither list.
        const auto isFolder = it->is_directory (typeError);
        if (wantFolders ? isFolder : (! isFolder && it->is_regular_file (typeError)))
            found.add (juce::File (folderPath + "/" + name));
    }

    sortByPath (found);
    return found;
}
} // namespace

juce::Array<juce::File> listPresetFiles (const juce::File& folder) { return listSorted (folder, false); }

juce::Array<juce::File> listPresetFolders (const juce::File& folder) { return listSorted (folder, true); }

juce::Array<juce::File> listEntries (const juce::File& folder)
{
    auto entries = listPresetFiles (folder);
    entries.addArray (listPresetFolders (folder));
    return entries;
}

bool comesBefore (const juce::File& a, const juce::File& b)
{
    // Paths that differ only in letter case compare equal here, and neither comes before the
    // other. sortByPath breaks that tie.
    return a.getFullPathName().toUpperCase().compare (b.getFullPathName().toUpperCase()) < 0;
}

void sortByPath (juce::Array<juce::File>& files)
{
    // Upper-casing once per entry keeps sorting a large folder cheap.
    std::vector<std::pair<juce::String, juce::File>> keyed;
    // Each path is upper-cased once into a key instead of on every comparison.
    keyed.reserve ((size_t) files.size());
    for (const auto& file : files)
        keyed.emplace_back (file.getFullPathName().toUpperCase(), file);
    std::sort (keyed.begin(), keyed.end(),
               [] (const auto& a, const auto& b)
               {
                   const auto order = a.first.compare (b.first);
                   // std::sort is not stable, so equal keys (Kick.preset and KICK.preset) fall
                   // back to a case-sensitive comparison of the paths. This gives them one fixed
                   // order on every listing.
                   return order != 0 ? order < 0 : a.second.getFullPathName().compare (b.second.getFullPathName()) < 0;
               });

    files.clearQuick();
    for (const auto& entry : keyed)
        files.add (entry.second);
}

juce::String displayName (const juce::File& file) { return file.getFileNameWithoutExtension(); }

juce::String loadStepName (const juce::String& folder)
{
    // Any folder other than "attack" counts as a main preset load.
    return folder == "attack" ? "Load Attack Bank" : "Load Preset";
}
} // namespace PresetListing
