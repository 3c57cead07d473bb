#pragma once

#include "support/DesktopActions.h"

// Records what would have been opened on the desktop (web pages, folders shown in the file
// manager) instead of starting programs, for its lifetime.
struct RecordedDesktop
{
    RecordedDesktop()
    {
        replacement.openUrl = [this] (const juce::URL& url) { urls.add (url.toString (false)); };
        replacement.reveal = [this] (const juce::File& file) { revealed.add (file); };
        DesktopActions::setReplacement (&replacement);
    }
    ~RecordedDesktop() { DesktopActions::setReplacement (nullptr); }

    RecordedDesktop (const RecordedDesktop&) = delete;
    RecordedDesktop& operator= (const RecordedDesktop&) = delete;

    DesktopActions::Replacement replacement;
    juce::StringArray urls;
    juce::Array<juce::File> revealed;
};
