#pragma once

#include "xmlgui/PresetDropDownAction.h"
#include "xmlgui/XmlComponentInterface.h"

#include <memory>
#include <optional>

// The wrapper of every `button` element: a lamp switch (ButtonVM), a picture button
// (PictureTextButton) or an icon button (IconButton), chosen by the element's attributes. A
// plain button reports its state on its key (a switch 1 or 0, a `notoggle` trigger always 1);
// a button with a preset drop-down action opens the drop-down instead. Any float on its key
// or a bound key sets it without a reply, and the text "Closed" from a bound panel or manager
// turns it off.
class XmlButtonVM final : public XmlComponentInterface, private juce::Button::Listener
{
public:
    XmlButtonVM();
    ~XmlButtonVM() override;

    void configure (const juce::XmlElement& element, juce::Component* parent) override;
    void handleMessage (const PMsg& message) override;

    [[nodiscard]] juce::Button* getButton() const noexcept { return button.get(); }
    [[nodiscard]] bool isPlainButton() const noexcept { return ! dropDownSettings.has_value(); }
    [[nodiscard]] const std::optional<PresetDropDownAction::Settings>& getDropDownSettings() const noexcept
    {
        return dropDownSettings;
    }
    // What a press does for a button with a preset drop-down (made on first use); null for a
    // plain button.
    [[nodiscard]] PresetDropDownAction* getDropDownAction();

private:
    void buttonClicked (juce::Button*) override;
    void readChildren (const juce::XmlElement& element);
    void readAction (const juce::XmlElement& action);
    std::unique_ptr<juce::Button> makeButton (const juce::XmlElement& element);

    std::unique_ptr<juce::Button> button;
    std::optional<PresetDropDownAction::Settings> dropDownSettings;
    std::unique_ptr<PresetDropDownAction> dropDown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlButtonVM)
};
