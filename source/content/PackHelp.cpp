#include "content/PackHelp.h"

#include "support/Folders.h"

juce::URL getPackBuilderHelpLink()
{
    const auto manual = getFactoryFolder().getChildFile ("Manual/index.html");
    return juce::URL (manual).withAnchor ("packs");
}
