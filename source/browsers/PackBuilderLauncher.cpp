#include "browsers/PackBuilderLauncher.h"

#include "xmlgui/UserQuestions.h"

bool openPackBuilder (const juce::File&, juce::Component& from)
{
    // The pack builder is not part of this version yet; the command still answers.
    UserQuestions::get().tell (juce::MessageBoxIconType::InfoIcon, "Build Add-on Pack",
                               "Building add-on packs is not available in this version yet.", &from);
    return false;
}
