#pragma once

#include "support/DesktopActions.h"

// Records what would have been opened on the desktop (web pages, folders shown in the file
// manager) instead of starting programs, for its lifetime. With `works` false the desktop
// answers that it has no program for them.
struct RecordedDesktop
{
    RecordedDesktop()
    {
        replacement.openUrl = [this] (const juce::URL& url)
        {
            urls.add (url.toString (false));
            return works;
        };
        replacement.reveal = [this] (const juce::File& file)
        {
            revealed.add (file);
            return works;
        };
        DesktopActions::setReplacement (&replacement);
    }
    ~RecordedDesktop() { DesktopActions::setReplacement (nullptr); }

    RecordedDesktop (const RecordedDesktop&) = delete;
    RecordedDesktop& operator= (const RecordedDesktop&) = delete;

    DesktopActions::Replacement replacement;
    juce::StringArray urls;
    juce::Array<juce::File> revealed;
    bool works = true;
};
