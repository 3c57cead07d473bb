#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class AttackPresetConverter;
class EditorParameterStore;
class PresetDropDown;

// What a button with a preset drop-down (FILE, BANK) does when it is pressed: everything the
// drop-down needs is decided here, behind `open`, so that the button itself only reads its
// settings from the document and forwards the press.
class PresetDropDownAction
{
public:
    // The document's `presetdropdown` settings.
    struct Settings
    {
        juce::String folder;
        juce::String presetGroup;
        bool firstChannel = false;
        bool secondChannel = false;
    };

    PresetDropDownAction (EditorParameterStore& store, int buttonKeyIndex, Settings settings);
    ~PresetDropDownAction();

    PresetDropDownAction (const PresetDropDownAction&) = delete;
    PresetDropDownAction& operator= (const PresetDropDownAction&) = delete;

    [[nodiscard]] const Settings& getSettings() const noexcept { return settings; }
    [[nodiscard]] int getButtonKeyIndex() const noexcept { return keyIndex; }

    // The button was pressed: show the drop-down under it.
    void open (juce::Button& button);

    // The drop-down, made on the first press (or here); it lives as long as the button.
    PresetDropDown& getDropDown();

private:
    EditorParameterStore& store;
    int keyIndex;
    Settings settings;
    std::unique_ptr<AttackPresetConverter> converter;
    std::unique_ptr<PresetDropDown> dropDown;
};
