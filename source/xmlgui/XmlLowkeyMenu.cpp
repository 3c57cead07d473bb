/*
 * A compact menu button whose popup lists the element's items and sends the chosen item's value as
 * text on its key. configure fills the menu and a value table in step, so item id n indexes entry
 * n of the table; the store's look and feel styles both button and popup. The menu opens
 * asynchronously, and the pick arrives through menuItemChosen.
 */
#include "xmlgui/XmlLowkeyMenu.h"
#include "xmlgui/EditorResources.h"

#include "params/EditorParameterStore.h"
#include "params/PMsg.h"
#include "xmlgui/LookAndFeelVM.h"

XmlLowkeyMenu::XmlLowkeyMenu()
    : juce::Button ({})
{
}

XmlLowkeyMenu::~XmlLowkeyMenu()
{
    removeListener (this);
    // Clears the look and feel the store lent in configure, before the button goes away.
    setLookAndFeel (nullptr);
}

void XmlLowkeyMenu::configure (const juce::XmlElement& element, juce::Component* parent)
{
    configureCommon (this, element);
    setName (element.getStringAttribute ("name"));

    for (const auto* child : element.getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase ("item"))
            continue;
        values.add (child->getStringAttribute ("value"));
        // Ids start at 1 because entry 0 of the values is the empty placeholder; two items give
        // ids 1 and 2 with values at entries 1 and 2.
        menu.addItem (values.size() - 1, child->getStringAttribute ("name"));
    }

    if (store != nullptr)
    {
        auto* lookAndFeel = store->getResources().lookAndFeel.get();
        setLookAndFeel (lookAndFeel);
        menu.setLookAndFeel (lookAndFeel);
    }
    addListener (this);

    setVisible (true);
    if (parent != nullptr)
        parent->addAndMakeVisible (this);
}

void XmlLowkeyMenu::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    const juce::Colour grey (0xff808080);

    g.fillAll (juce::Colour (0xff555555).withBrightness (0.1f));
    g.setColour (grey.withMultipliedBrightness (shouldDrawButtonAsHighlighted ? 1.1f : 0.9f));
    g.drawRect (getLocalBounds(), 1);

    juce::Path arrow;
    // The arrow fills the rightmost 10 pixels; the caption area below leaves 12 pixels free for
    // it.
    arrow.addTriangle (w - 10.0f, 3.0f, w - 2.0f, 3.0f, w - 6.0f, h - 3.0f);
    g.fillPath (arrow);

    g.setFont (LookAndFeelVM::getOffsetFont (-1.0f));
    g.drawText (getName(), juce::Rectangle<int> (1, 1, getWidth() - 12, getHeight() - 2), juce::Justification::centred,
                false);
}

void XmlLowkeyMenu::buttonClicked (juce::Button*)
{
    // The menu answers later, so the callback checks that this button still exists before using
    // it.
    juce::Component::SafePointer<XmlLowkeyMenu> safeThis (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                        [safeThis] (int itemId)
                        {
                            if (safeThis != nullptr)
                                safeThis->menuItemChosen (itemId);
                        });
}

void XmlLowkeyMenu::menuItemChosen (int itemId)
{
    // Rejects a dismissal (0) and any id past the last item; with two items, valid ids are 1 and 2
    // since values holds 3 entries.
    if (itemId < 1 || itemId >= values.size() || store == nullptr)
        return;
    store->sendMessageFromEditor (PMsgString (PMsg::change, keyIndex, values[itemId]));
}
