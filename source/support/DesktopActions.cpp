#include "support/DesktopActions.h"

namespace
{
const DesktopActions::Replacement* replacement = nullptr;
}

void DesktopActions::openUrl (const juce::URL& url)
{
    if (replacement != nullptr && replacement->openUrl != nullptr)
        replacement->openUrl (url);
    else
        url.launchInDefaultBrowser();
}

void DesktopActions::reveal (const juce::File& file)
{
    if (replacement != nullptr && replacement->reveal != nullptr)
        replacement->reveal (file);
    else
        file.revealToUser();
}

void DesktopActions::setReplacement (const Replacement* newReplacement) noexcept { replacement = newReplacement; }
