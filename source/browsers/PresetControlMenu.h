#pragma once

#include "browsers/OptionsControlButton.h"
#include "xmlgui/ToggleButtonVM.h"

#include <functional>

// The row at the top of the preset manager: the FACTORY | USER switch that chooses which
// tree is shown, and AUTO-LOAD SELECTION, which loads every preset as soon as it is selected.
class PresetControlMenu final : public juce::Component, private juce::Button::Listener
{
public:
    enum Action
    {
        none = 0,
        autoLoadOn = 1,
        autoLoadOff = 2,
        factoryChosen = 3,
        userChosen = 4
    };

    PresetControlMenu();
    ~PresetControlMenu() override;

    std::function<void (bool on)> onAutoLoadChanged;
    std::function<void (bool factory)> onViewChanged;

    [[nodiscard]] ToggleButtonVM& getAutoLoadToggle() noexcept { return autoLoad; }
    [[nodiscard]] OptionsControlButton& getUserButton() noexcept { return user; }
    [[nodiscard]] OptionsControlButton& getFactoryButton() noexcept { return factory; }
    [[nodiscard]] int getLastAction() const noexcept { return lastAction; }
    void resetLastAction() noexcept { lastAction = none; }

    void resized() override;

private:
    void buttonClicked (juce::Button* button) override;

    ToggleButtonVM autoLoad{ "AUTO-LOAD SELECTION" };
    OptionsControlButton user{ "USER", OptionsControlButton::SquareSide::left };
    OptionsControlButton factory{ "FACTORY", OptionsControlButton::SquareSide::right };
    int lastAction = none;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetControlMenu)
};
