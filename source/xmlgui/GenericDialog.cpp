/*
 * The dialog owns its buttons in the order they were added, and that order gives the index it
 * reports. show sets the text, covers the middle half of the parent and lays the buttons out as a
 * centred column at the right. paint hands the panel and text to DialogBox::paintPanel with a
 * width that ends before that column.
 */
#include "xmlgui/GenericDialog.h"

#include "xmlgui/DialogBox.h"
#include "xmlgui/KeyboardFocusOrder.h"
#include "xmlgui/WindowFocus.h"

#include <algorithm>

GenericDialog::GenericDialog()
{
    // The shadow follows this component's bounds and visibility.
    shadower.setOwner (this);
    KeyboardFocusOrder::markAsView (*this);
}

GenericDialog::~GenericDialog()
{
    for (auto& button : buttons)
        button->removeListener (this);
}

void GenericDialog::addButton (const juce::String& text)
{
    auto& button = *buttons.emplace_back (std::make_unique<juce::TextButton> (text));
    button.setVisible (true);
    addChildComponent (button);
    button.addListener (this);
}

void GenericDialog::show (const juce::String& text)
{
    messageText = text;
    setVisible (true);
    // It comes up by itself when a host loads an old project: the host keeps its keys.
    WindowFocus::bringToFront (*this);
    setAlwaysOnTop (true);
    // The bounds are relative to the parent, so the dialog must already have one. They are set
    // before layoutButtons, which reads the new width and height.
    setBoundsRelative (0.0f, 0.25f, 1.0f, 0.5f);
    layoutButtons();
    repaint();
}

void GenericDialog::layoutButtons()
{
    buttonX = getWidth() - gap - buttonWidth - 8;
    const auto count = (int) buttons.size();
    // Example: two buttons in a 100-high dialog start at 50 - 2 * 24 / 2 = 26, so they sit at 26
    // and 50, centred.
    auto y = getHeight() / 2 - count * (gap + buttonHeight) / 2;
    for (auto& button : buttons)
    {
        button->setBounds (buttonX, y, buttonWidth, buttonHeight);
        y += gap + buttonHeight;
    }
}

void GenericDialog::paint (juce::Graphics& g)
{
    DialogBox::paintPanel (g, getWidth(), getHeight(), messageText, getWidth() - 30 - buttonWidth);
}

void GenericDialog::buttonClicked (juce::Button* button)
{
    // The dialog hides before the listener is told, so a listener that shows it again is not
    // undone.
    setVisible (false);

    const auto found = std::find_if (buttons.begin(), buttons.end(),
                                     [button] (const auto& candidate) { return candidate.get() == button; });
    const auto index = (int) std::distance (buttons.begin(), found);

    if (listener != nullptr)
        listener->dialogButtonClicked (index);
}
