#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

class EditorParameterStore;
class PresetConverter;
class PresetStore;

// The menu a preset button (FILE, BANK) drops down: "Save...", "Browse/Manage...", the
// factory presets in a submenu, then the user's folders and presets, and for main presets
// the edit commands (undo, redo, randomise). Picking a preset loads
// it through the user store (which takes any full path), "Save..." asks for a name and writes
// the current settings into the user folder, "Browse/Manage..." opens the preset manager
// bound to the button's key. The folders are read only when the menu is (re)built.
class PresetDropDown final
{
public:
    enum ItemId
    {
        dismissed = 0,
        saveItem = 1,
        manageItem = 2,
        undoItem = 3,
        redoItem = 4,
        randomiseBodyItem = 5,
        randomiseAttackLayersItem = 6,
        randomiseEverythingItem = 7,
        firstFileItem = 10
    };

    // The button's key carries "refresh" after a save and 1.0 to open the manager. The
    // converter (null for main presets) maps an attack bank onto the button's layer.
    PresetDropDown (EditorParameterStore& store, int buttonKeyIndex, juce::String folder, juce::String presetGroup,
                    PresetConverter* converter);
    ~PresetDropDown();

    PresetDropDown (const PresetDropDown&) = delete;
    PresetDropDown& operator= (const PresetDropDown&) = delete;

    // Reads the factory and user folders into the menu.
    void rebuild();

    // The menu as it opens: the presets, then for main presets the edit commands, whose names
    // follow the latest edit: "Undo <step>", "Redo <step>" (greyed when there is none) and
    // "Randomise" with "Body", "Attack Layers" and "Everything".
    [[nodiscard]] juce::PopupMenu createMenuToShow() const;

    // Shows the menu under the button without waiting; the pick arrives at handlePick.
    void show (juce::Component& button);

    // Acts on a picked item (0 when the menu was dismissed). Questions are asked beside
    // `button` when it is given.
    void handlePick (int itemId, juce::Component* button = nullptr);

    [[nodiscard]] const juce::PopupMenu& getMenu() const noexcept { return menu; }
    // Full paths of the presets, item identifier 10 + i for entry i.
    [[nodiscard]] const juce::StringArray& getFiles() const noexcept { return files; }
    [[nodiscard]] bool rebuildsOnEveryOpening() const noexcept { return rebuildOnOpen; }
    [[nodiscard]] const juce::String& getLastLoadedName() const noexcept { return lastLoadedName; }
    [[nodiscard]] juce::String getPresetNameKey() const { return "preset_name_" + presetGroup; }

private:
    void fillMenu (juce::PopupMenu& target, const juce::File& folder, bool isUserRoot);
    void prepare (PresetStore& presetStore);
    // Asks for the name, starting with `initialText`; a refused name asks again with it.
    void askForName (juce::Component* button, const juce::String& initialText);
    void saveUnder (const juce::String& typed, juce::Component* button);
    void writePreset (const juce::String& storeName, const juce::String& displayName, juce::Component* button);
    void load (int fileIndex);
    void randomise (int itemId);
    void publishName (const juce::String& name);
    [[nodiscard]] juce::String currentPresetName() const;

    EditorParameterStore& store;
    const int keyIndex;
    const juce::String folder;
    const juce::String presetGroup;
    PresetConverter* const converter;
    PresetStore* userStore = nullptr;
    PresetStore* factoryStore = nullptr;

    juce::PopupMenu menu;
    juce::StringArray files;
    std::vector<std::string> openFolders; // the real paths of the folders being listed
    int nextItemId = firstFileItem;
    bool rebuildOnOpen = false;
    juce::String lastLoadedName;
    juce::Random random;

    JUCE_DECLARE_WEAK_REFERENCEABLE (PresetDropDown)
};
