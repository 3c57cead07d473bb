/*
 * Builds a preset drop-down for one button on the first call to `getDropDown` or `open`, and keeps
 * it for every later press. A converter is made only when either channel flag is set, and the
 * drop-down gets it as a plain pointer. Because `converter` is declared before `dropDown`, the
 * drop-down is destroyed first and never outlives the converter it was given.
 */
#include "xmlgui/PresetDropDownAction.h"

#include "browsers/PresetDropDown.h"
#include "params/EditorParameterStore.h"
#include "presets/AttackPresetConverter.h"

PresetDropDownAction::PresetDropDownAction (EditorParameterStore& storeToUse, int buttonKeyIndex,
                                            Settings settingsToUse)
    : store (storeToUse)
    , keyIndex (buttonKeyIndex)
    , settings (std::move (settingsToUse))
{
}

PresetDropDownAction::~PresetDropDownAction() = default;

PresetDropDown& PresetDropDownAction::getDropDown()
{
    // Built once: later calls return the same drop-down, so its state carries over between
    // presses.
    if (dropDown == nullptr)
    {
        // A bank button maps the stored first-layer bank onto its own layer.
        if (settings.secondChannel || settings.firstChannel)
            converter = std::make_unique<AttackPresetConverter> (settings.secondChannel);
        // `converter.get()` is null when neither channel flag is set.
        dropDown = std::make_unique<PresetDropDown> (store, keyIndex, settings.folder, settings.presetGroup,
                                                     converter.get());
    }
    return *dropDown;
}

void PresetDropDownAction::open (juce::Button& button) { getDropDown().show (button); }
