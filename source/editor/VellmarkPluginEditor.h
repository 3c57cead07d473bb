#pragma once

#include "xmlgui/EditorArtwork.h"
#include "xmlgui/LookAndFeelVM.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class EditorKeys;
class EditorParameterStore;
class FocusRing;
class PluginTour;
struct EditorResources;
class PresetPackDragTarget;
class ThudmorWizard;
class VellmarkProcessor;

// The product-neutral core of the editor: builds the whole interface from the GUI
// description document into the content component, owns the editor's parameter store, the
// widgets' resources and the tour, and polls the processor every 50 ms so that host
// automation, preset loads and live values reach the widgets.
class VellmarkPluginEditor final : public juce::Timer
{
public:
    static constexpr int pollIntervalMilliseconds = 50;

    VellmarkPluginEditor (VellmarkProcessor& processor, juce::Component& content);
    ~VellmarkPluginEditor() override;

    // The 50 ms poll.
    void timerCallback() override;

    [[nodiscard]] EditorParameterStore& getStore() noexcept { return *store; }
    [[nodiscard]] LookAndFeelVM& getLookAndFeel() noexcept { return lookAndFeel; }
    [[nodiscard]] juce::Component* getPackDropTarget() const noexcept;
    [[nodiscard]] ThudmorWizard* getWelcomeScreen() const noexcept;
    [[nodiscard]] EditorArtwork& getArtwork() const { return artwork.get(); }
    // The editor-wide keys: shortcuts join here (EditorKeys::add).
    [[nodiscard]] EditorKeys& getKeys() const noexcept { return *keys; }

private:
    // Ctrl+Z undoes the last edit, Ctrl+Shift+Z and Ctrl+Y redo it.
    void addEditKeys();
    void pollParameters();
    void pollLiveValues();

    // First, so that a zoomed view's background decodes while everything else is built.
    EditorArtwork::Share artwork;
    LookAndFeelVM lookAndFeel;
    VellmarkProcessor& processor;
    // What the widgets draw with and the guided tour: the store reaches them, the editor keeps them.
    std::unique_ptr<EditorResources> resources;
    std::unique_ptr<PluginTour> tour;
    std::unique_ptr<EditorParameterStore> store;
    std::unique_ptr<PresetPackDragTarget> packDropTarget;
    std::unique_ptr<ThudmorWizard> welcomeScreen;
    juce::Component& content;
    std::unique_ptr<FocusRing> focusRing;
    std::unique_ptr<EditorKeys> keys;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VellmarkPluginEditor)
};
