#pragma once

#include <juce_core/juce_core.h>

// Where each of the editor's file choosers opens: the folder last used with it, for as long as
// the plug-in is loaded (every editor of every instance shares it), else the home folder.
// Message thread only.
namespace ChooserFolders
{
inline constexpr const char* sample = "sample";
inline constexpr const char* addOnPack = "add-on pack";

[[nodiscard]] juce::File startFor (const juce::String& chooser);
// The folder of a chosen file (or the chosen folder itself) is where the chooser opens next.
void rememberChoice (const juce::String& chooser, const juce::File& chosen);
void forgetAll();
} // namespace ChooserFolders
