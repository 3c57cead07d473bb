#pragma once

#include "content/PackFormat.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>

// What an installation asks and tells. The editor answers through its windows
// (EditorPackDialogue), the command-line tool through its --yes switch. An answer may come
// at once or later, on the message thread.
class PackInstallDialogue
{
public:
    struct Offer
    {
        PackFormat::Identity identity;
        juce::String question;
        juce::String description;
        juce::Image picture;
        // What the pack holds: presets and attack banks by name, samples by file name.
        juce::StringArray presets, banks, samples;
    };

    virtual ~PackInstallDialogue() = default;

    virtual void askToInstall (const Offer& offer, std::function<void (bool install)> answer) = 0;
    // "Pack already installed. Overwrite existing pack?"
    virtual void askToOverwrite (const juce::String& question, std::function<void (bool overwrite)> answer) = 0;
    // A notice the installation does not wait for.
    virtual void notify (const juce::String& text) = 0;
};
