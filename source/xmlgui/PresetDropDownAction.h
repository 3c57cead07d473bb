#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class EditorParameterStore;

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

    // The text the error dialog shows while no preset menu can be opened.
    static const juce::String unavailableNotice;

    PresetDropDownAction (EditorParameterStore& store, int buttonKeyIndex, Settings settings);
    ~PresetDropDownAction();

    PresetDropDownAction (const PresetDropDownAction&) = delete;
    PresetDropDownAction& operator= (const PresetDropDownAction&) = delete;

    [[nodiscard]] const Settings& getSettings() const noexcept { return settings; }
    [[nodiscard]] int getButtonKeyIndex() const noexcept { return keyIndex; }

    // The button was pressed: show the drop-down under it.
    void open (juce::Button& button);

private:
    EditorParameterStore& store;
    int keyIndex;
    Settings settings;
};
