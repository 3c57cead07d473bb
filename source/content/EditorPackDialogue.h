#pragma once

#include "content/PackBuilder.h"
#include "content/PackInstallDialogue.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The pack installer's and builder's questions and notices as the editor shows them, through
// the editor's question service (UserQuestions): the confirmation with the pack's picture and
// readme, the overwrite question, and "Notice" boxes that nobody waits for.
class EditorPackDialogue final : public PackInstallDialogue, public PackBuildReporter
{
public:
    // Boxes are shown over `associated` when given (the builder); it must outlive the dialogue.
    explicit EditorPackDialogue (juce::Component* associated = nullptr);

    void askToInstall (const Offer& offer, std::function<void (bool)> answer) override;
    void askToOverwrite (const juce::String& question, std::function<void (bool)> answer) override;
    void notify (const juce::String& text) override;

    void report (const juce::String& title, const juce::String& text) override;

private:
    juce::Component::SafePointer<juce::Component> associated;
};
