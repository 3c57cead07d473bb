#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// What the plug-in asks of the desktop outside its own windows: a web page opened in the
// default browser, a folder shown in the file manager. Neither waits for the program it
// starts. A desktop without such a program, or one whose program gives up at once, is
// reported through `onFailure`, later, on the message thread: the framework's own calls only
// print a line on the terminal, which the user never sees. Tests install a replacement that
// records the requests instead of starting programs.
namespace DesktopActions
{
struct Replacement
{
    // Each answers whether the desktop could do it.
    std::function<bool (const juce::URL&)> openUrl;
    std::function<bool (const juce::File&)> reveal;
};

void openUrl (const juce::URL& url, std::function<void()> onFailure = {});
void reveal (const juce::File& folder, std::function<void()> onFailure = {});

// The programs tried in turn for a web page and for a folder: the first that starts and does
// not fail within a few seconds has done it.
[[nodiscard]] juce::StringArray pageOpeners();
[[nodiscard]] juce::StringArray folderOpeners();

// Installs a replacement (not owned) until it is removed again with nullptr.
void setReplacement (const Replacement* replacement) noexcept;
} // namespace DesktopActions
