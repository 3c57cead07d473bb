/*
 * Lays out the preset manager's top row and passes its clicks on. FACTORY and USER share one radio
 * group, and FACTORY starts selected. A click records lastAction and calls onViewChanged or
 * onAutoLoadChanged.
 */
#include "browsers/PresetControlMenu.h"

namespace
{
// Sharing this group id makes choosing one of FACTORY or USER switch the other off.
constexpr int radioGroup = 2;
}

PresetControlMenu::PresetControlMenu()
{
    autoLoad.setShowLabel (true);
    autoLoad.setClickingTogglesState (true);
    for (auto* option : { &user, &factory })
        option->setRadioGroupId (radioGroup);
    // Nothing is sent, so construction neither calls onViewChanged nor sets lastAction.
    factory.setToggleState (true, juce::dontSendNotification);

    for (auto* button : std::initializer_list<juce::Button*>{ &autoLoad, &user, &factory })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }
}

PresetControlMenu::~PresetControlMenu()
{
    for (auto* button : std::initializer_list<juce::Button*>{ &autoLoad, &user, &factory })
        button->removeListener (this);
}

void PresetControlMenu::resized()
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // Each row is half the height less 1.5 px. For a height of 40, the switches are 18 px high at
    // y 0 and the toggle is 18 px high at y 21. FACTORY and USER leave a 2 px gap at the middle.
    const auto half = h / 2.0f - 1.5f;
    factory.setBounds (0, 0, (int) (w / 2.0f - 1.0f), (int) half);
    user.setBounds ((int) (w / 2.0f + 1.0f), 0, (int) (w / 2.0f - 1.0f), (int) half);
    autoLoad.setBounds (4, (int) (h / 2.0f + 1.5f), (int) (w - 8.0f), (int) half);
}

void PresetControlMenu::buttonClicked (juce::Button* button)
{
    if (button == &autoLoad)
    {
        const auto on = autoLoad.getToggleState();
        lastAction = on ? autoLoadOn : autoLoadOff;
        if (onAutoLoadChanged != nullptr)
            onAutoLoadChanged (on);
    }
    else if (button == &factory || button == &user)
    {
        const auto showFactory = button == &factory;
        // Radio buttons also report the half that was switched off: only the chosen one counts.
        if (! button->getToggleState())
            return;
        lastAction = showFactory ? factoryChosen : userChosen;
        if (onViewChanged != nullptr)
            onViewChanged (showFactory);
    }
}
