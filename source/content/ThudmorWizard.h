#pragma once

#include "content/AdditionalContent.h"
#include "content/ContentPane.h"
#include "support/PluginProperties.h"
#include "xmlgui/LookAndFeelResources.h"
#include "xmlgui/ToggleButtonVM.h"

#include <juce_gui_basics/juce_gui_basics.h>

class EditorParameterStore;

// The welcome screen over the whole editor: a greeting with RUN TOUR, RUN WIZARD (the set-up
// dialogue that turns the user's sample folders into attack banks) and GET STARTED, the
// additional content offer and the "Show this screen on startup" switch, which is the
// "RunWizardOnOpen" setting itself. The tour posts it a message when it ends, which shows the
// screen again.
class ThudmorWizard final : public juce::Component, public juce::Button::Listener, public juce::MessageListener
{
public:
    // The store reaches the tour; without one RUN TOUR only closes the screen.
    explicit ThudmorWizard (EditorParameterStore* store = nullptr,
                            const juce::File& additionalContent = AdditionalContent::getDefaultFolder());
    ~ThudmorWizard() override;

    // Fades the screen in (when hidden or part-faded) and gives it the keyboard focus.
    void showScreen();
    // Fades the screen out.
    void closeScreen();
    void runWizard();
    void startTour();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void alphaChanged() override;
    void buttonClicked (juce::Button* button) override;
    // Any message shows the screen again: the tour sends one when it ends.
    void handleMessage (const juce::Message& message) override;

    [[nodiscard]] juce::TextButton& getGetStartedButton() noexcept { return getStarted; }
    [[nodiscard]] juce::TextButton& getRunWizardButton() noexcept { return runWizardButton; }
    [[nodiscard]] juce::TextButton& getRunTourButton() noexcept { return runTour; }
    [[nodiscard]] ToggleButtonVM& getStartupSwitch() noexcept { return startupSwitch; }
    [[nodiscard]] ContentPane& getContentPane() noexcept { return contentPane; }
    [[nodiscard]] const juce::AttributedString& getWelcomeText() const noexcept { return welcomeText; }
    [[nodiscard]] juce::ComponentAnimator& getAnimator() noexcept { return animator; }

    static constexpr int fadeInMilliseconds = 150;
    static constexpr int fadeOutMilliseconds = 200;
    static constexpr const char* startupSwitchText = "Show this screen on startup";

private:
    [[nodiscard]] int textWidth() const;

    PluginProperties::Share properties;
    LookAndFeelResources::Share resources;
    EditorParameterStore* store = nullptr;
    juce::AttributedString welcomeText;
    juce::TextButton getStarted{ "Get Started" };
    juce::TextButton runWizardButton{ "Run Wizard" };
    juce::TextButton runTour{ "Run Tour" };
    ContentPane contentPane;
    ToggleButtonVM startupSwitch{ startupSwitchText };
    juce::ComponentAnimator animator;
    juce::TextLayout textLayout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThudmorWizard)
};
