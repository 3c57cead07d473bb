#pragma once

#include "xmlgui/XmlComponentInterface.h"

// The INFO panel's column of three buttons: feedback and the manual open in the web browser,
// and an add-on pack file chosen by the user is installed.
class XmlOptionsPanelButtons final : public XmlComponentInterface, public juce::Button::Listener, public juce::Component
{
public:
    XmlOptionsPanelButtons();

    void configure (const juce::XmlElement& element, juce::Component* parent) override;
    void buttonClicked (juce::Button* button) override;

    [[nodiscard]] juce::TextButton& getFeedbackButton() noexcept { return feedback; }
    [[nodiscard]] juce::TextButton& getManualButton() noexcept { return manual; }
    [[nodiscard]] juce::TextButton& getInstallButton() noexcept { return install; }

    static constexpr const char* chooserTitle = "Select .THD add-on pack to install";

private:
    void chooseAndInstallPack();

    juce::TextButton feedback{ "SEND FEEDBACK" };
    juce::TextButton manual{ "READ THE MANUAL" };
    juce::TextButton install{ "INSTALL ADD-ON PACKS" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlOptionsPanelButtons)
};
