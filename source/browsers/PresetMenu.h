#pragma once

#include "browsers/PresetBlurbViewer.h"
#include "browsers/PresetBrowser.h"
#include "browsers/PresetControlMenu.h"
#include "browsers/PresetImagePreview.h"
#include "browsers/PresetNameEditor.h"
#include "xmlgui/CloseButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class EditorParameterStore;
class PresetConverter;
class PresetStore;
struct PresetStoreList;

// The floating preset manager: the factory or the user folder of one preset kind as a tree,
// the selected preset's name, description and picture, loading of the selected preset, and
// the NEXT and PREV steps through the presets.
class PresetMenu final : public juce::Component,
                         public juce::FileBrowserListener,
                         public juce::KeyListener,
                         private juce::Button::Listener
{
public:
    static constexpr int fadeInMs = 150;
    static constexpr int fadeOutMs = 200;

    struct Settings
    {
        juce::String presetGroup;
        juce::String folder;
        juce::String title;
    };

    PresetMenu (EditorParameterStore& store, PresetStoreList& stores, int ownKeyIndex, Settings settings,
                PresetConverter* converter);
    ~PresetMenu() override;

    void setTitle (const juce::String& newTitle);
    [[nodiscard]] const juce::String& getTitle() const noexcept { return settings.title; }

    void showManager();
    void hideManager();
    void refreshUserBrowser();

    // NEXT (+1) and PREV (-1): loads the neighbouring preset of the store that loaded last.
    void step (int direction);
    void loadSelectedPreset();
    // Shows a preset's name, description and picture; with AUTO-LOAD on it is loaded too,
    // unless `mayLoad` is false (the user did not pick it: a right click, a command).
    void showPresetInfo (const juce::File& file, bool mayLoad = true);
    void showFactory (bool factory);

    [[nodiscard]] PresetBrowser& getUserBrowser() noexcept { return *userBrowser; }
    [[nodiscard]] PresetBrowser& getFactoryBrowser() noexcept { return *factoryBrowser; }
    [[nodiscard]] PresetBrowser& getCurrentBrowser() noexcept { return *currentBrowser; }
    [[nodiscard]] PresetControlMenu& getControlRow() noexcept { return controlRow; }
    [[nodiscard]] PresetBlurbViewer& getBlurbViewer() noexcept { return blurb; }
    [[nodiscard]] PresetImagePreview& getPicture() noexcept { return picture; }
    [[nodiscard]] PresetNameEditor& getNameDisplay() noexcept { return nameDisplay; }
    [[nodiscard]] juce::Button& getCloseButton() noexcept { return closeButton; }
    [[nodiscard]] bool isAutoLoadOn() const noexcept { return autoLoad; }
    [[nodiscard]] const juce::File& getCurrentFolder() const noexcept { return currentFolder; }

    // The name a preset file is shown and published under.
    [[nodiscard]] static juce::String displayNameOf (const juce::File& preset);

    //=== juce::FileBrowserListener, juce::KeyListener ==========================================
    void selectionChanged() override;
    void fileClicked (const juce::File& file, const juce::MouseEvent&) override;
    void fileDoubleClicked (const juce::File& file) override;
    void browserRootChanged (const juce::File&) override {}
    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;
    using juce::Component::keyPressed;

    void paint (juce::Graphics& g) override;
    void resized() override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;

private:
    void buttonClicked (juce::Button*) override;
    void setUpStore (PresetStore& store);
    void reportError (const juce::String& text);
    void publishName (const juce::String& name);
    void forgetShownPreset();
    void presetRewritten (const juce::File& preset);
    void presetRenamed (const juce::File& from, const juce::File& to);
    void connect (PresetBrowser& browser);
    [[nodiscard]] bool canChange (const juce::File& preset) const;

    EditorParameterStore& store;
    PresetStoreList& stores;
    int ownKeyIndex;
    Settings settings;
    PresetConverter* converter;

    juce::ComponentAnimator animator;
    juce::File currentFolder;
    CloseButton closeButton;
    std::unique_ptr<PresetBrowser> userBrowser;
    std::unique_ptr<PresetBrowser> factoryBrowser;
    PresetBrowser* currentBrowser = nullptr;
    PresetControlMenu controlRow;
    PresetImagePreview picture;
    PresetBlurbViewer blurb;
    PresetNameEditor nameDisplay;
    juce::DropShadower shadower{ juce::DropShadow (juce::Colours::black, 4, { 3, 3 }) };
    int treesBottom = 0;
    bool autoLoad = false;
    juce::File lastShownFile;
    // The shown preset was selected by a right click while AUTO-LOAD was on, and not loaded.
    bool shownWithoutLoading = false;

    // After a step onto a preset that would not load, the next step goes on from there.
    juce::File failedStep;
    juce::String failedStepFrom;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetMenu)
};
