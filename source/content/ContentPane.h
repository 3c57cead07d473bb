#pragma once

#include "content/AdditionalContent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The welcome screen's offer of the additional content: a heading, the configured
// description and a button that installs it. Without a configuration it shows nothing.
class ContentPane final : public juce::Component, public juce::Button::Listener
{
public:
    explicit ContentPane (const juce::File& folder = AdditionalContent::getDefaultFolder());
    ~ContentPane() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;

    [[nodiscard]] bool hasContent() const noexcept { return content != nullptr; }
    [[nodiscard]] const juce::AttributedString& getText() const noexcept { return text; }
    [[nodiscard]] juce::TextButton& getInstallButton() noexcept { return button; }

    static constexpr const char* buttonText = "Install Additional Content";

private:
    juce::Rectangle<int> textArea;
    juce::AttributedString text;
    std::shared_ptr<const AdditionalContent> content;
    juce::TextButton button;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ContentPane)
};
