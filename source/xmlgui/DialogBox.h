#pragma once

#include "xmlgui/BasicTextButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The editor's error dialog: a dark band across the middle third of its parent showing one
// error text with an "OK" button. Texts that arrive while one is shown wait their turn (a
// few of them: a burst of the same failure must not bury the editor under dialogs).
class DialogBox final : public juce::Component, private juce::Button::Listener
{
public:
    static constexpr int maxPendingTexts = 8;

    DialogBox();
    ~DialogBox() override;

    // Shows the text, or queues it while another is shown.
    void showError (const juce::String& text);

    // What "OK" does: the next waiting text, or the dialog goes away.
    void acknowledge();

    [[nodiscard]] bool isShown() const noexcept { return shown; }
    [[nodiscard]] const juce::String& getMessageText() const noexcept { return messageText; }
    [[nodiscard]] const juce::StringArray& getPendingTexts() const noexcept { return pendingTexts; }
    [[nodiscard]] juce::Button& getOkButton() noexcept { return okButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The look both in-editor dialogs share: a translucent black panel with a light frame and
    // the text centred in lines at most `maxLineWidth` wide. Text too tall for the panel is
    // left out rather than spilling over the frame.
    static void paintPanel (juce::Graphics& g, int width, int height, const juce::String& text, int maxLineWidth);

private:
    void buttonClicked (juce::Button*) override;

    juce::String messageText;
    BasicTextButton okButton{ "OK" };
    bool shown = false;
    juce::StringArray pendingTexts;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DialogBox)
};
