/*
 * Builds one button per option read from the element, stacks them in a column, and lights the
 * buttons that stand for the bound parameter's value. configure must run first: it reads the
 * location and options, then creates, listens to and places the buttons, and gives the first one
 * the element's common settings. handleMessage lights each button whose option matches the
 * incoming value. buttonClicked lights only the clicked button and sends its option's value to the
 * store. options and buttons are filled in one loop, so index i of each belongs to the same
 * option.
 */
#include "xmlgui/XmlMulti.h"
#include "xmlgui/EditorResources.h"

#include "params/EditorParameterStore.h"
#include "params/PMsg.h"
#include "xmlgui/SelectorOptions.h"

XmlMulti::XmlMulti() = default;

XmlMulti::~XmlMulti()
{
    // The buttons are destroyed only after this body runs, so they are detached from this listener
    // first.
    for (auto& button : buttons)
        button->removeListener (this);
}

// Null before configure, or when the element has no options.
juce::Component* XmlMulti::getComponent() { return buttons.empty() ? nullptr : buttons.front().get(); }

void XmlMulti::configure (const juce::XmlElement& element, juce::Component* parent)
{
    int x = 0, y = 0;
    // When there are several location children the last one wins; with none, the column starts at
    // 0,0.
    for (const auto* child : element.getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase ("location"))
        {
            x = child->getIntAttribute ("x");
            y = child->getIntAttribute ("y");
        }
    }

    options = readSelectorOptions (element);
    for (const auto& option : options)
    {
        auto button = std::make_unique<PictureTextButton>();
        button->setButtonText (option.label);
        // The element decides which button is on.
        button->setClickingTogglesState (false);
        button->addListener (this);
        buttons.push_back (std::move (button));
    }

    // The first button stands for the element (tooltip, name, designer).
    if (! buttons.empty())
        configureCommon (buttons.front().get(), element);

    // Each button sits one pixel below the one before: with 20-pixel buttons, button 2 lands at y
    // + 42.
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        auto& button = *buttons[i];
        if (store != nullptr)
            button.setFace (PictureTextButton::squareWithLamp, store->getResources());
        button.setTopLeftPosition (x, y + (int) i * (button.getHeight() + 1));
        button.setVisible (true);
        if (parent != nullptr)
            parent->addAndMakeVisible (button);
    }
}

void XmlMulti::handleMessage (const PMsg& message)
{
    if (message.keyIndex != keyIndex)
        return;
    // Each button is set on its own, so several can light if several options match and none lights
    // if none matches; dontSendNotification keeps this from reaching buttonClicked.
    for (size_t i = 0; i < buttons.size(); ++i)
        buttons[i]->setToggleState (ValueText::optionMatches (options[i].value, message.getFloat()),
                                    juce::dontSendNotification);
}

void XmlMulti::buttonClicked (juce::Button* clicked)
{
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        // The clicked button is lit and every other cleared by hand, since clicking does not
        // toggle; only the clicked one's value is sent.
        const bool isClicked = buttons[i].get() == clicked;
        buttons[i]->setToggleState (isClicked, juce::dontSendNotification);
        if (isClicked && store != nullptr)
            store->sendMessageFromEditor (PMsgFloat (PMsg::change, keyIndex, options[i].value));
    }
}
