/*
 * Builds a link to the packs section of the bundled HTML manual.
 */
#include "content/PackHelp.h"

#include "support/Folders.h"

juce::URL getPackBuilderHelpLink()
{
    const auto manual = getFactoryFolder().getChildFile ("Manual/index.html");
    return juce::URL (juce::URL (manual).toString (false) + "#packs");
}
