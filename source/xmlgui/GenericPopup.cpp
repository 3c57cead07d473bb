/*
 * A drop-down picker whose menu IDs are the item indices. Since JUCE's PopupMenu uses 0 for a
 * dismissed menu, item 0 is left out of the menu: it can be displayed when selected but never
 * chosen. A click or an opening key rebuilds the menu and shows it asynchronously, and the chosen
 * index becomes the selection and goes to the callback. The title is a separate label added to the
 * popup's parent and kept in step with the popup's position, size, visibility and parent.
 */
#include "xmlgui/GenericPopup.h"

#include "xmlgui/FocusRing.h"
#include "xmlgui/LookAndFeelVM.h"
#include "xmlgui/MenuKeys.h"

GenericPopup::GenericPopup (const juce::String& titleText, int layout)
    : title (titleText + "-title", titleText)
    , titleLayout (layout)
{
    // Below the popup the title is centred; beside it, the title is right-aligned so it ends
    // against the popup's left edge.
    title.setJustificationType (titleLayout == titleBelow ? juce::Justification::centred
                                                          : juce::Justification::centredRight);
    title.setInterceptsMouseClicks (false, false);
    setWantsKeyboardFocus (true);
}

GenericPopup::~GenericPopup()
{
    // The title is a member but sits among the parent's children, so it must be taken out before
    // it is destroyed.
    if (auto* parent = title.getParentComponent())
        parent->removeChildComponent (&title);
}

void GenericPopup::addItem (const juce::String& text, juce::Colour colour)
{
    // items and colours are parallel: the same index gives an item's text and its colour.
    items.add (text);
    colours.add (colour);
}

void GenericPopup::rebuildMenu()
{
    menu.clear();
    // The current selection is shown ticked.
    for (int item = 1; item < items.size(); ++item)
        menu.addItem (item, items[item], true, item == selected);
}

void GenericPopup::menuItemChosen (int item)
{
    // 0 arrives when the menu is dismissed; it and any out-of-range index change nothing.
    if (item <= 0 || item >= items.size())
        return;

    selected = item;
    repaint();
    if (callback != nullptr)
        callback->itemPicked (item);
}

void GenericPopup::mouseDown (const juce::MouseEvent&) { showMenu(); }

bool GenericPopup::keyPressed (const juce::KeyPress& key)
{
    if (! opensMenu (key))
        return false;
    // Opening the menu by key counts as keyboard use, so focus rings show.
    FocusRing::keyboardUsed();
    showMenu();
    return true;
}

void GenericPopup::showMenu()
{
    rebuildMenu();
    // The popup may be deleted while its menu is open, so the callback holds a SafePointer and
    // drops the result if the popup is gone.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                        [safeThis = juce::Component::SafePointer<GenericPopup> (this)] (int result)
                        {
                            if (safeThis != nullptr)
                                safeThis->menuItemChosen (result);
                        });
}

void GenericPopup::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
}

void GenericPopup::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
}

void GenericPopup::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto w = bounds.getWidth();
    const auto h = bounds.getHeight();

    g.fillAll (juce::Colour (0xff555555).withMultipliedAlpha (0.1f));

    const auto outline = juce::Colour (0xff808080);
    g.setColour (hover ? outline : outline.withMultipliedAlpha (0.3f));
    g.drawRect (getLocalBounds(), 1);

    // Nothing but the frame is drawn until a valid item is selected.
    if (selected < 0 || selected >= items.size())
        return;

    const auto colour = hover ? colours[selected].brighter (1.3f) : colours[selected];
    g.setColour (colour);
    g.setFont (LookAndFeelVM::getOffsetFont (-4.0f));
    // 11 pixels are kept clear at the right for the arrow.
    g.drawText (items[selected], juce::Rectangle<float> (1.0f, 1.0f, w - 11.0f, h - 2.0f), juce::Justification::centred,
                true);

    juce::Path arrow;
    // A downward-pointing triangle about 7 pixels wide at the right edge.
    arrow.addTriangle (w - 9.0f, 3.0f, w - 1.8f, 3.0f, w - 5.4f, h - 4.0f);
    g.fillPath (arrow);
}

void GenericPopup::moved() { placeTitle(); }
void GenericPopup::resized() { placeTitle(); }

void GenericPopup::parentHierarchyChanged()
{
    auto* parent = getParentComponent();
    if (title.getParentComponent() == parent)
        return;

    if (auto* previous = title.getParentComponent())
        previous->removeChildComponent (&title);
    if (parent != nullptr)
        parent->addChildComponent (title);
    title.setVisible (isVisible());
    placeTitle();
}

void GenericPopup::visibilityChanged() { title.setVisible (isVisible()); }

void GenericPopup::placeTitle()
{
    const auto area = getBounds();
    if (titleLayout == titleBelow)
        title.setBounds (area.getX(), area.getBottom() + 2, area.getWidth(), 13);
    else
        title.setBounds (area.translated (-area.getWidth(), 0));
}
