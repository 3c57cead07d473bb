#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// A question asked inside the editor: a dark panel over the middle half of its parent with
// the question on the left and a column of answer buttons on the right. Clicking any
// button hides the panel and reports which one it was.
class GenericDialog final : public juce::Component, private juce::Button::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // The 0-based index of the clicked button, in the order the buttons were added.
        virtual void dialogButtonClicked (int index) = 0;
    };

    GenericDialog();
    ~GenericDialog() override;

    void setListener (Listener* newListener) noexcept { listener = newListener; }
    void addButton (const juce::String& text);
    void show (const juce::String& text);

    [[nodiscard]] const juce::String& getMessageText() const noexcept { return messageText; }
    [[nodiscard]] int getNumButtons() const noexcept { return (int) buttons.size(); }
    [[nodiscard]] juce::TextButton& getButton (int index) const { return *buttons.at ((size_t) index); }

    void paint (juce::Graphics& g) override;

private:
    void buttonClicked (juce::Button* button) override;
    void layoutButtons();

    int buttonWidth = 40;
    int buttonHeight = 20;
    int gap = 4;
    int buttonX = 0;
    Listener* listener = nullptr;
    std::vector<std::unique_ptr<juce::TextButton>> buttons;
    juce::String messageText;
    juce::DropShadower shadower{ juce::DropShadow (juce::Colours::black, 4, { 3, 3 }) };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericDialog)
};
