#include "support/WebPages.h"

#include "support/Folders.h"

juce::File WebPages::getManualFile() { return getFactoryFolder().getChildFile ("Manual").getChildFile ("index.html"); }

juce::URL WebPages::getManual (const juce::String& section)
{
    const juce::URL page (getManualFile());
    if (section.isEmpty())
        return page;
    // juce::URL has no fragment of its own; the anchor rides on the address text, which must
    // not be parsed again (a "?" in a folder name would turn into parameters).
    return juce::URL::createWithoutParsing (page.toString (false) + "#" + section);
}

juce::URL WebPages::getFeedbackPage() { return juce::URL (feedbackAddress); }
