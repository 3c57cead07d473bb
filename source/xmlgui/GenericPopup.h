#pragma once

#include "xmlgui/LabelVM.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Shows the chosen item of a short list in the item's own colour and offers the list as a
// menu when clicked. Item 0 is never offered: it lets owners number their items from 1.
// The title label lives in the popup's parent and follows the popup around.
class GenericPopup final : public juce::Component, public juce::SettableTooltipClient
{
public:
    class Callback
    {
    public:
        virtual ~Callback() = default;
        virtual void itemPicked (int item) = 0;
    };

    enum TitleLayout
    {
        titleLeft = 0, // the popup's size, to its left, right-aligned
        titleBelow = 1 // under it with a 2-pixel gap, 13 pixels high, centred
    };

    GenericPopup (const juce::String& titleText, int titleLayout);
    ~GenericPopup() override;

    void addItem (const juce::String& text, juce::Colour colour);
    void setCallback (Callback* newCallback) noexcept { callback = newCallback; }

    void setSelected (int item) noexcept { selected = item; }
    [[nodiscard]] int getSelected() const noexcept { return selected; }
    [[nodiscard]] int getNumItems() const noexcept { return items.size(); }
    [[nodiscard]] const juce::String& getItemText (int item) const { return items.getReference (item); }
    [[nodiscard]] juce::Colour getItemColour (int item) const { return colours.getReference (item); }
    [[nodiscard]] LabelVM& getTitle() noexcept { return title; }

    // Refills the menu from the items: 1 to n - 1, the selected one ticked.
    void rebuildMenu();
    [[nodiscard]] const juce::PopupMenu& getMenu() const noexcept { return menu; }

    // The menu's answer: the picked item, or 0 when it was dismissed.
    void menuItemChosen (int item);

    void paint (juce::Graphics& g) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    // Space and Enter open the menu, as a click does.
    bool keyPressed (const juce::KeyPress& key) override;
    void moved() override;
    void resized() override;
    void parentHierarchyChanged() override;
    void visibilityChanged() override;

private:
    void placeTitle();
    void showMenu();

    LabelVM title;
    int titleLayout;
    int selected = 0;
    juce::Array<juce::Colour> colours;
    juce::StringArray items;
    juce::PopupMenu menu;
    bool hover = false;
    Callback* callback = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GenericPopup)
};
