/*
 * Drives one button that steps through the element's options, under a column of lamps that name
 * each option with the current one lit. configure must run first: it reads the location and
 * options, fills the lamps with each option's label and colour (yellow when none is given), and
 * puts the button just below the lamps. handleMessage shows or hides both parts for the visible2
 * source, and otherwise lights the option that matches the bound value. buttonClicked moves to the
 * next option, wrapping round, and sends its value. current is the index both paths share.
 */
#include "xmlgui/XmlMultiCompact.h"
#include "xmlgui/EditorResources.h"

#include "params/EditorParameterStore.h"
#include "params/PMsg.h"
#include "xmlgui/SelectorOptions.h"

XmlMultiCompact::XmlMultiCompact()
    : visible2Source (EditorParameterStore::unbound)
{
}

XmlMultiCompact::~XmlMultiCompact() { button.removeListener (this); }

void XmlMultiCompact::configure (const juce::XmlElement& element, juce::Component* parent)
{
    configureCommon (&button, element);

    int x = 0, y = 0;
    for (const auto* child : element.getChildIterator())
    {
        if (child->getTagName().equalsIgnoreCase ("location"))
        {
            x = child->getIntAttribute ("x");
            y = child->getIntAttribute ("y");
        }
    }

    options = readSelectorOptions (element);
    std::vector<StatusLamps::Lamp> lampList;
    for (const auto& option : options)
        lampList.push_back ({ option.label, optionColour (option, juce::Colours::yellow) });
    lamps.setLamps (std::move (lampList));

    // It steps through the options; there is no on or off.
    button.setClickingTogglesState (false);
    button.setButtonText (element.getStringAttribute ("name"));
    if (store != nullptr)
        button.setFace (PictureTextButton::tall, store->getResources());

    // Ten pixels per lamp plus five: three options make a 35-pixel column, and the button's top is
    // 35 pixels below y.
    const auto lampsHeight = 10 * (int) options.size() + 5;
    lamps.setBounds (x, y, 50, lampsHeight);
    button.setTopLeftPosition (x, y + lampsHeight);
    button.addListener (this);

    button.setVisible (true);
    lamps.setVisible (true);
    if (parent != nullptr)
    {
        parent->addAndMakeVisible (button);
        parent->addAndMakeVisible (lamps);
    }
}

void XmlMultiCompact::addBinding (const juce::String& role, int sourceKeyIndex)
{
    // Every other role is ignored.
    if (role == "visible2")
        visible2Source = sourceKeyIndex;
}

void XmlMultiCompact::handleMessage (const PMsg& message)
{
    // The visible2 source is tested first, so it wins over the parameter's own key; both parts
    // show only when the value is exactly 2.
    if (message.keyIndex == visible2Source)
    {
        const bool shown = message.getFloat() == 2.0f;
        button.setVisible (shown);
        lamps.setVisible (shown);
    }
    else if (message.keyIndex == keyIndex)
    {
        const auto index = ValueText::findOption (options, message.getFloat());
        // A value that matches no option leaves current and the lamps as they were.
        if (index < 0)
            return;
        current = index;
        lamps.setLit (index);
    }
}

void XmlMultiCompact::buttonClicked (juce::Button*)
{
    if (options.empty())
        return;
    // Wraps past the last option: with three options, 2 goes to 0.
    current = (current + 1) % (int) options.size();
    lamps.setLit (current);
    if (store != nullptr)
        store->sendMessageFromEditor (PMsgFloat (PMsg::change, keyIndex, options[(size_t) current].value));
}
