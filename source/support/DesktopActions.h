#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// What the plug-in asks of the desktop outside its own windows: a web page opened in the
// default browser, a folder shown in the file manager. Tests install a replacement that
// records the requests instead of starting programs.
namespace DesktopActions
{
struct Replacement
{
    std::function<void (const juce::URL&)> openUrl;
    std::function<void (const juce::File&)> reveal;
};

void openUrl (const juce::URL& url);
void reveal (const juce::File& file);

// Installs a replacement (not owned) until it is removed again with nullptr.
void setReplacement (const Replacement* replacement) noexcept;
} // namespace DesktopActions
