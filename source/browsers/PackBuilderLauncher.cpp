#include "browsers/PackBuilderLauncher.h"

#include "content/ThudmorPackCreationWizard.h"
#include "xmlgui/UserQuestions.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
// The editor's zoomed content that holds `from` (the builder is laid out in its coordinates),
// or the outermost component where there is no editor.
juce::Component& contentHolding (juce::Component& from)
{
    auto* component = &from;
    while (auto* parent = component->getParentComponent())
    {
        if (dynamic_cast<juce::AudioProcessorEditor*> (parent) != nullptr)
            break;
        component = parent;
    }
    return *component;
}
} // namespace

bool openPackBuilder (const juce::File& folder, juce::Component& from)
{
    if (ThudmorPackCreationWizard::showOver (contentHolding (from), folder) != nullptr)
        return true;
    UserQuestions::get().tell (juce::MessageBoxIconType::WarningIcon, "Build Add-on Pack",
                               "The pack builder could not be opened.", &from);
    return false;
}
