/*
 * A component that draws the current option's label, in that option's colour, in a dark box with a
 * down arrow, and opens a menu of all the options on a click or an opening key. configure reads
 * the options and the label position, sets the look and feel, and adds both this box and a
 * separate name label to the parent. placeLabel keeps the label beside or below the box whenever
 * the box moves or resizes. A pick from the menu sets current and sends that option's value to the
 * store, and handleMessage moves current to the option matching an incoming value. current indexes
 * options and is range-checked wherever it is used.
 */
#include "xmlgui/XmlMultiPopup.h"
#include "xmlgui/EditorResources.h"

#include "params/EditorParameterStore.h"
#include "params/PMsg.h"
#include "xmlgui/FocusRing.h"
#include "xmlgui/LookAndFeelVM.h"
#include "xmlgui/MenuKeys.h"
#include "xmlgui/SelectorOptions.h"

namespace
{
const juce::Colour grey (0xff808080);
}

XmlMultiPopup::XmlMultiPopup() { setWantsKeyboardFocus (true); }

// The look and feel is borrowed from the store's resources, so it is let go here before the
// component goes.
XmlMultiPopup::~XmlMultiPopup() { setLookAndFeel (nullptr); }

void XmlMultiPopup::configure (const juce::XmlElement& element, juce::Component* parent)
{
    configureCommon (this, element);

    options = readSelectorOptions (element);
    // The last label child wins; without one, the label sits below the box.
    for (const auto* child : element.getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("label"))
            labelLeft = child->getStringAttribute ("position").equalsIgnoreCase ("left");

    // showMenu builds the menu again on each open, so the tick always follows current.
    menu = buildMenu();
    if (store != nullptr)
        setLookAndFeel (store->getResources().lookAndFeel.get());

    setVisible (true);
    if (parent != nullptr)
        parent->addAndMakeVisible (this);

    nameLabel.setText (element.getStringAttribute ("name"), juce::dontSendNotification);
    // The size of the compact knobs' labels it sits among, which also fits its 13-pixel row.
    nameLabel.setFont (LookAndFeelVM::getOffsetFont (-2.0f));
    nameLabel.setMinimumHorizontalScale (0.7f);
    nameLabel.setColour (juce::Label::textColourId, grey);
    nameLabel.setInterceptsMouseClicks (false, false);
    // Placed from the box's bounds as they stand now; moved and resized place it again later.
    placeLabel();
    nameLabel.setVisible (true);
    if (parent != nullptr)
        parent->addAndMakeVisible (nameLabel);
}

juce::Colour XmlMultiPopup::getOptionColour (int index) const
{
    // Indices out of range, such as any index while there are no options, fall back to grey.
    if (index < 0 || index >= (int) options.size())
        return grey;
    return optionColour (options[(size_t) index], grey);
}

juce::PopupMenu XmlMultiPopup::buildMenu() const
{
    juce::PopupMenu m;
    if (store != nullptr)
        m.setLookAndFeel (store->getResources().lookAndFeel.get());
    for (size_t i = 0; i < options.size(); ++i)
        m.addItem ((int) i + 1, options[i].label, true, (int) i == current);
    return m;
}

void XmlMultiPopup::placeLabel()
{
    if (labelLeft)
    {
        // To the left, the label takes the box's own size and ends where the box begins: a 40-wide
        // box at x 100 gets a label from 60 to 100.
        nameLabel.setBounds (getX() - getWidth(), getY(), getWidth(), getHeight());
        nameLabel.setJustificationType (juce::Justification::centredRight);
    }
    else
    {
        // Below, a 13-pixel row two pixels under the box's bottom edge, as wide as the box.
        nameLabel.setBounds (getX(), getBottom() + 2, getWidth(), 13);
        nameLabel.setJustificationType (juce::Justification::centred);
    }
}

void XmlMultiPopup::moved() { placeLabel(); }
void XmlMultiPopup::resized() { placeLabel(); }

void XmlMultiPopup::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    g.fillAll (juce::Colour (0xff555555).withBrightness (0.1f));
    g.setColour (hovered ? grey : grey.withBrightness (0.3f));
    g.drawRect (getLocalBounds(), 1);

    juce::Path arrow;
    // The arrow fills the right 9 pixels; the text area below stops 11 pixels short of the right
    // edge, so the two never overlap.
    arrow.addTriangle (w - 9.0f, 3.0f, w - 1.8f, 3.0f, w - 5.4f, h - 4.0f);
    g.fillPath (arrow);

    // With no options, or current out of range, only the frame and the arrow are drawn.
    if (current < 0 || current >= (int) options.size())
        return;
    const auto colour = getOptionColour (current);
    g.setColour (hovered ? colour.withMultipliedBrightness (1.3f) : colour);
    g.setFont (LookAndFeelVM::getOffsetFont (-2.0f));
    g.drawText (options[(size_t) current].label, juce::Rectangle<int> (1, 1, getWidth() - 11, getHeight() - 2),
                juce::Justification::centred, false);
}

void XmlMultiPopup::mouseEnter (const juce::MouseEvent&)
{
    hovered = true;
    repaint();
}

void XmlMultiPopup::mouseExit (const juce::MouseEvent&)
{
    hovered = false;
    repaint();
}

void XmlMultiPopup::mouseDown (const juce::MouseEvent&) { showMenu(); }

bool XmlMultiPopup::keyPressed (const juce::KeyPress& key)
{
    if (! opensMenu (key))
        return false;
    FocusRing::keyboardUsed();
    showMenu();
    return true;
}

void XmlMultiPopup::showMenu()
{
    menu = buildMenu();
    // The menu returns later: if the box is deleted first, the SafePointer reads null and the pick
    // is dropped.
    juce::Component::SafePointer<XmlMultiPopup> safeThis (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                        [safeThis] (int itemId)
                        {
                            if (safeThis != nullptr)
                                safeThis->menuItemChosen (itemId);
                        });
}

void XmlMultiPopup::menuItemChosen (int itemId)
{
    // A dismissal (0) or any id past the last option changes nothing and sends nothing.
    if (itemId < 1 || itemId > (int) options.size())
        return;
    current = itemId - 1;
    if (store != nullptr)
        store->sendMessageFromEditor (PMsgFloat (PMsg::change, keyIndex, options[(size_t) current].value));
    repaint();
}

void XmlMultiPopup::handleMessage (const PMsg& message)
{
    if (message.keyIndex != keyIndex)
        return;
    const auto index = ValueText::findOption (options, message.getFloat());
    // An unmatched value, or the option already shown, skips the repaint; nothing is sent back to
    // the store from here.
    if (index < 0 || index == current)
        return;
    current = index;
    repaint();
}
