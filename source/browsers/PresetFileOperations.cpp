#include "browsers/PresetFileOperations.h"

#include "browsers/DesktopTrash.h"
#include "support/PluginLogs.h"

namespace PresetFileOperations
{
namespace
{
// A hidden name beside `file` that the preset trees never show.
juce::File hiddenSibling (const juce::File& file, const juce::String& purpose)
{
    return file.getParentDirectory().getNonexistentChildFile ("." + file.getFileName() + "." + purpose, "", false);
}

// Puts `ready` (already in place beside `destination`, or a move away) at `destination`. A
// file there is first set aside under a hidden name, restored if the move fails and sent to
// the trash once it has succeeded.
Outcome replaceWith (const juce::File& ready, const juce::File& destination)
{
    if (! destination.exists())
        return ready.moveFileTo (destination) ? Outcome() : Outcome::failure (moveFailedText);

    const auto setAside = hiddenSibling (destination, "replaced");
    if (! destination.moveFileTo (setAside))
        return Outcome::failure (moveFailedText);

    if (! ready.moveFileTo (destination))
    {
        setAside.moveFileTo (destination);
        return Outcome::failure (moveFailedText);
    }

    if (! DesktopTrash::moveToTrash (setAside, destination))
        return Outcome::failure (moveFailedText);
    return {};
}

bool copyItem (const juce::File& source, const juce::File& destination)
{
    return source.isDirectory() ? source.copyDirectoryTo (destination) : source.copyFileTo (destination);
}

// The typed name without surrounding spaces or a ".preset" the user typed out.
juce::String normaliseName (const juce::String& name)
{
    auto trimmed = name.trim();
    if (trimmed.endsWithIgnoreCase (".preset"))
        trimmed = trimmed.dropLastCharacters (7).trim();
    return trimmed;
}

juce::File presetNamed (const juce::File& folder, const juce::String& name)
{
    return folder.getChildFile (normaliseName (name) + ".preset");
}
} // namespace

juce::String checkNewName (const juce::String& name)
{
    const auto trimmed = normaliseName (name);
    if (trimmed.isEmpty())
        return "A name cannot be empty.";
    if (trimmed.containsOnly ("."))
        return "\"" + trimmed + "\" cannot be used as a name: a name cannot be only dots.";
    if (trimmed.containsAnyOf ("/\\"))
        return "A name cannot contain \"/\" or \"\\\": it would point outside this folder.";
    if (trimmed.startsWithChar ('.'))
        return "A name cannot begin with a dot: the file would be hidden.";
    for (auto c : trimmed)
        if (c < 32)
            return "A name cannot contain line breaks or other control characters.";
    return {};
}

juce::File companionOf (const juce::File& preset) { return preset.withFileExtension (".data"); }

Outcome moveIntoFolder (const juce::File& item, const juce::File& folder)
{
    const auto destination = folder.getChildFile (item.getFileName());
    const auto companion = companionOf (item);
    const auto companionDestination = folder.getChildFile (companion.getFileName());
    const bool hasCompanion = companion.exists() && companion != companionDestination;

    if (hasCompanion)
    {
        logDebug ("itemDropped", "about to move old style data file");
        if (! DesktopTrash::moveToTrash (companionDestination) || ! copyItem (companion, companionDestination))
            return Outcome::failure (moveFailedText);
    }

    logDebug ("itemDropped", "Pre-Move" + item.getFullPathName() + " to " + destination.getFullPathName());
    const auto moved = replaceWith (item, destination);
    logDebug ("itemDropped", "Post-Move" + item.getFullPathName() + " to " + destination.getFullPathName());

    if (item.exists())
    {
        // The preset stays where it was, so the companion's copy must not linger beside the
        // target's presets; it is a copy, the original is still in place.
        if (hasCompanion)
            DesktopTrash::moveToTrash (companionDestination);
        return moved.ok ? Outcome::failure (moveFailedText) : moved;
    }

    if (hasCompanion && ! DesktopTrash::moveToTrash (companion))
        return Outcome::failure (moveFailedText);
    return moved;
}

juce::File renamedFile (const juce::File& item, const juce::String& newName)
{
    return presetNamed (item.getParentDirectory(), newName);
}

Outcome rename (const juce::File& item, const juce::String& newName)
{
    if (const auto problem = checkNewName (newName); problem.isNotEmpty())
        return Outcome::failure (problem);

    const auto destination = renamedFile (item, newName);
    if (destination == item)
        return {};

    const auto companion = companionOf (item);
    const auto companionDestination = companionOf (destination);
    const bool hasCompanion = companion.exists();
    // A name that differs only in letter case is the same item where case does not count.
    const bool sameItem = destination.getFullPathName().equalsIgnoreCase (item.getFullPathName())
                          && ! juce::File::areFileNamesCaseSensitive();
    if (! sameItem && (destination.exists() || (hasCompanion && companionDestination.exists())))
        return Outcome::failure ("There is already a preset or folder called \"" + newName.trim()
                                 + "\" here. Choose another name.");

    if (! item.moveFileTo (destination))
        return Outcome::failure ("Rename failed. The preset keeps its name.");

    if (hasCompanion && ! companion.moveFileTo (companionDestination))
    {
        destination.moveFileTo (item);
        return Outcome::failure ("Rename failed. The preset keeps its name.");
    }
    return {};
}

Outcome createFolder (const juce::File& folder, const juce::String& name)
{
    if (const auto problem = checkNewName (name); problem.isNotEmpty())
        return Outcome::failure (problem);

    const auto created = presetNamed (folder, name);
    if (created.exists())
        return {};
    if (const auto result = created.createDirectory(); result.failed())
        return Outcome::failure ("Create Folder Failed " + result.getErrorMessage());
    return {};
}

Outcome copyInto (const juce::File& file, const juce::File& folder)
{
    const auto destination = folder.getChildFile (file.getFileName());
    const auto copy = hiddenSibling (destination, "copying");
    if (! file.copyFileTo (copy))
    {
        copy.deleteFile(); // a partial copy of our own making, never the user's file
        return Outcome::failure ("Could not copy " + file.getFileName() + ".");
    }

    auto outcome = replaceWith (copy, destination);
    if (! outcome.ok)
        copy.deleteFile();
    return outcome;
}
} // namespace PresetFileOperations
