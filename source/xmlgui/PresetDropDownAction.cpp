#include "xmlgui/PresetDropDownAction.h"

#include "params/EditorParameterStore.h"

const juce::String PresetDropDownAction::unavailableNotice =
    "The preset menu is not available in this version yet: presets cannot be loaded or saved from this button.";

PresetDropDownAction::PresetDropDownAction (EditorParameterStore& storeToUse, int buttonKeyIndex,
                                            Settings settingsToUse)
    : store (storeToUse)
    , keyIndex (buttonKeyIndex)
    , settings (std::move (settingsToUse))
{
}

PresetDropDownAction::~PresetDropDownAction() = default;

void PresetDropDownAction::open (juce::Button&)
{
    // Until the menu exists the press must still be answered, so the user is told instead of
    // the click doing nothing.
    store.sendNotice (unavailableNotice);
}
