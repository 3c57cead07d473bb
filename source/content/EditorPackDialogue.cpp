/*
 * Turns the pack dialogue's questions and notices into UserQuestions boxes, shown over the
 * associated component while it still exists. yesWhenFirst reduces the Yes/No answers to a bool.
 */
#include "content/EditorPackDialogue.h"

#include "content/PresetPackDescriptionComponent.h"
#include "xmlgui/UserQuestions.h"

namespace
{
constexpr const char* questionTitle = "Thudmor";
const juce::StringArray yesNo{ "Yes", "No" };

std::function<void (int)> yesWhenFirst (std::function<void (bool)> answer)
{
    // Button index 0 is "Yes" in yesNo, so only that answer gives true; any other index gives
    // false.
    return [answer = std::move (answer)] (int button) { answer (button == 0); };
}
} // namespace

// The SafePointer becomes null once the component is deleted, and the boxes are then shown without
// it.
EditorPackDialogue::EditorPackDialogue (juce::Component* associatedComponent)
    : associated (associatedComponent)
{
}

void EditorPackDialogue::askToInstall (const Offer& offer, std::function<void (bool)> answer)
{
    // The description component shows the offer's text and picture inside the question box.
    UserQuestions::get().askWithComponent (
        juce::MessageBoxIconType::QuestionIcon, questionTitle, offer.question, yesNo,
        std::make_unique<PresetPackDescriptionComponent> (offer.description, offer.picture),
        yesWhenFirst (std::move (answer)), associated.getComponent());
}

void EditorPackDialogue::askToOverwrite (const juce::String& question, std::function<void (bool)> answer)
{
    UserQuestions::get().ask (juce::MessageBoxIconType::QuestionIcon, questionTitle, question, yesNo,
                              yesWhenFirst (std::move (answer)), associated.getComponent());
}

void EditorPackDialogue::notify (const juce::String& text)
{
    // notify always titles its box "Notice", while report uses the caller's title; neither waits
    // for an answer.
    UserQuestions::get().tell (juce::MessageBoxIconType::InfoIcon, "Notice", text, associated.getComponent());
}

void EditorPackDialogue::report (const juce::String& title, const juce::String& text)
{
    UserQuestions::get().tell (juce::MessageBoxIconType::InfoIcon, title, text, associated.getComponent());
}
