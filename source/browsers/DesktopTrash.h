#pragma once

#include <juce_core/juce_core.h>

// The desktop's trash, where the preset browsers put everything they remove or replace, so
// that the user can always get it back. On Linux this is the freedesktop.org trash in
// $XDG_DATA_HOME/Trash (created when missing), with the record a file manager needs to put
// the item back where it came from; elsewhere the framework's trash.
namespace DesktopTrash
{
// True when the file or folder is in the trash, or did not exist. On failure it stays
// where it is. `trashAs` names the place the item belongs (a file set aside under another
// name before it was replaced); by default the item's own.
bool moveToTrash (const juce::File& item, const juce::File& trashAs = {});

// The folder that receives trashed items (Linux: .../Trash/files).
[[nodiscard]] juce::File getTrashedFilesFolder();
} // namespace DesktopTrash
