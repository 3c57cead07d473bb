#pragma once

#include <juce_core/juce_core.h>

// The file operations of the preset trees. Each either completes or leaves what it worked on
// where it was; whatever it removes or replaces goes to the desktop trash, never straight
// to deletion. A preset's old-style companion (Kick.data beside Kick.preset) travels with it.
namespace PresetFileOperations
{
struct Outcome
{
    bool ok = true;
    juce::String error; // what to tell the user when not ok

    static Outcome failure (const juce::String& text) { return { false, text }; }
};

inline constexpr const char* moveFailedText = "Move failed.  Could not delete old item.";

// Why a typed name cannot name a file or folder beside others (empty, only dots, or a path
// that would leave the folder), or empty when it can. Surrounding spaces do not count.
[[nodiscard]] juce::String checkNewName (const juce::String& name);

// Kick.data beside Kick.preset (a file or a folder; it may not exist).
[[nodiscard]] juce::File companionOf (const juce::File& preset);

// Moves a preset or folder into `folder`. A file of the same name there is replaced (the
// caller has asked); it goes to the trash once the move has succeeded. The companion is
// copied first and the one left behind goes to the trash.
Outcome moveIntoFolder (const juce::File& item, const juce::File& folder);

// Renames a preset or folder to `newName` + ".preset" in its folder, with its companion.
// An existing item of the new name is never replaced.
Outcome rename (const juce::File& item, const juce::String& newName);
// Where rename puts the item.
[[nodiscard]] juce::File renamedFile (const juce::File& item, const juce::String& newName);

// Creates `name` + ".preset" in `folder`; an existing one is left as it is.
Outcome createFolder (const juce::File& folder, const juce::String& name);

// Copies a file into `folder` under its own name, replacing a file of that name (to the
// trash) only once the copy is complete.
Outcome copyInto (const juce::File& file, const juce::File& folder);
} // namespace PresetFileOperations
