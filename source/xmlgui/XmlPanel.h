#pragma once

#include "xmlgui/CloseButton.h"
#include "xmlgui/LookAndFeelResources.h"
#include "xmlgui/XmlComponentInterface.h"

// The framed area that groups controls: fixed in the editor, or floating above it (EDIT,
// WAVEFORM, INFO) and opened by a bound button. A floating panel fades in when a bound source
// turns on, fades out when it turns off, and closes from its own X, telling the opener
// ("Closed" on the panel's key) so that the opener's switch goes off too. Any bound source
// shows or hides it: the panel does not tell its bindings apart.
class XmlPanel : public juce::Component, public XmlComponentInterface, private juce::Button::Listener
{
public:
    enum class RenderMode
    {
        none,
        body, // the BODY section's strips and section names
        edit  // the EDIT window's EQUALIZER caption
    };

    static constexpr int fadeInMs = 150;
    static constexpr int fadeOutMs = 200;
    static constexpr int tabHeight = 15;

    XmlPanel();
    ~XmlPanel() override;

    // Fades a panel in over `milliseconds` unless it is already fully shown, and brings it to
    // the front, with the keyboard focus while the user works in the editor's window (floating
    // windows that are not XmlPanels use it too).
    static void fadeInToFront (juce::Component& panel, juce::ComponentAnimator& animator, int milliseconds);

    void configure (const juce::XmlElement& element, juce::Component* parent) override;
    void handleMessage (const PMsg& message) override;
    juce::Component* getComponent() override { return this; }

    [[nodiscard]] bool isFloating() const noexcept { return floating; }
    [[nodiscard]] bool showsLabel() const noexcept { return showLabel; }
    [[nodiscard]] bool isAutosize() const noexcept { return autosize; }
    [[nodiscard]] RenderMode getRenderMode() const noexcept { return renderMode; }
    [[nodiscard]] juce::Button& getCloseButton() noexcept { return closeButton; }
    [[nodiscard]] juce::ComponentAnimator& getAnimator() noexcept { return animator; }

    // The name tab's width for the panel's name (0 when no tab is drawn).
    [[nodiscard]] int getTabWidth() const;

    void show();
    void hide();

    void paint (juce::Graphics& g) override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    void childrenChanged() override;
    void childBoundsChanged (juce::Component* child) override;

private:
    void buttonClicked (juce::Button*) override;
    void fitToChildren();
    void paintNameTab (juce::Graphics& g) const;
    void paintEditDecoration (juce::Graphics& g) const;
    void paintBodyDecoration (juce::Graphics& g) const;

    LookAndFeelResources::Share resources;
    juce::DropShadower shadower{ juce::DropShadow (juce::Colours::black, 4, { 3, 3 }) };
    bool floating = false;
    juce::String panelName;
    bool showLabel = true;
    bool autosize = false;
    RenderMode renderMode = RenderMode::none;
    CloseButton closeButton;
    juce::ComponentAnimator animator;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlPanel)
};
