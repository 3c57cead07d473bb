/*
 * Turns the text typed into Save... into a preset file under the user's presets root. Each
 * "sub-folder/" part must name a folder that already exists below the folder reached so far, and
 * nothing is created. Absolute, home-relative, backslashed, empty and all-dot parts are refused. A
 * refusal comes back as a Resolved holding only its error text; success fills in the store name,
 * the file and the bare display name.
 */
#include "browsers/PresetSaveName.h"

#include "browsers/PresetFileOperations.h"
#include "presets/PresetStore.h"

namespace
{
// Builds a result that carries only the refusal text, with an empty file and empty names.
PresetSaveName::Resolved refused (const juce::String& why)
{
    PresetSaveName::Resolved result;
    result.error = why;
    return result;
}

// The sub-folder a typed folder name stands for: the preset manager's folders carry the
// ".preset" extension, which it does not show.
juce::File subFolderNamed (const juce::File& parent, const juce::String& name)
{
    // The extension form is tried first, so when both "Bass" and "Bass.preset" folders exist,
    // "Bass" resolves to "Bass.preset".
    if (const auto withExtension = parent.getChildFile (name + ".preset"); withExtension.isDirectory())
        return withExtension;
    if (const auto plain = parent.getChildFile (name); plain.isDirectory())
        return plain;
    return {};
}
} // namespace

PresetSaveName::Resolved PresetSaveName::resolve (const juce::String& typed, const juce::File& userRoot)
{
    const auto name = typed.trim();
    if (name.startsWithChar ('/') || name.startsWithChar ('~'))
        return refused ("A preset name cannot be a path of its own: presets are saved in your presets folder. "
                        "Type a name, or \"sub-folder/name\" for one of its sub-folders.");
    if (name.containsChar ('\\'))
        return refused ("A name cannot contain \"\\\". Type \"sub-folder/name\" to save into a sub-folder.");

    // With no quote characters every slash splits, and empty pieces are kept, so "a//x" gives an
    // empty middle part that is refused below.
    auto parts = juce::StringArray::fromTokens (name, "/", {});
    for (auto& part : parts)
        part = part.trim();
    // The last part is the preset's own name and the rest are folders. An empty input gives no
    // parts, so index -1 yields an empty name for the name checks below.
    const auto presetName = parts[parts.size() - 1];
    parts.remove (parts.size() - 1);

    auto folder = userRoot;
    juce::StringArray folderNames;
    for (const auto& part : parts)
    {
        if (part.isEmpty())
            return refused ("\"" + name + "\" has an empty sub-folder name. Type \"sub-folder/name\".");
        if (part.containsOnly ("."))
            return refused ("A name cannot contain \"" + part
                            + "\": presets are saved in your presets folder or its sub-folders, never above it.");
        // Each part is looked up inside the previous one, so "a/b/x" needs folder b inside folder
        // a.
        const auto subFolder = subFolderNamed (folder, part);
        if (subFolder == juce::File())
            return refused ("There is no sub-folder \"" + part + "\" in "
                            + (folder == userRoot ? juce::String ("your presets")
                                                  : "\"" + folder.getFileNameWithoutExtension() + "\"")
                            + ". Make it with New Folder in the preset manager first, or save elsewhere.");
        folder = subFolder;
        // The folder's real file name, extension included, goes into the store name: "Bass/Warm"
        // with folder Bass.preset gives "Bass.preset/Warm".
        folderNames.add (subFolder.getFileName());
    }

    if (const auto problem = PresetFileOperations::checkNewName (presetName); problem.isNotEmpty())
        return refused (problem);
    if (! PresetStore::isValidPresetName (presetName))
        return refused (PresetStore::invalidNameText);

    const auto file = folder.getChildFile (presetName + ".preset");
    // A folder shown as "Warm" is really "Warm.preset", so saving a preset named "Warm" beside it
    // would collide with it.
    if (file.isDirectory())
        return refused ("\"" + presetName + "\" is a folder of your presets. Type \"" + presetName
                        + "/name\" to save into it, or choose another name.");

    Resolved result;
    folderNames.add (presetName);
    result.storeName = folderNames.joinIntoString ("/");
    result.file = file;
    result.displayName = presetName;
    return result;
}
