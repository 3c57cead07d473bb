/*
 * Builds a `button` element's widget from its attributes and child elements, then turns clicks
 * into messages on the element's key or into opening a preset drop-down. configure makes the
 * button, applies the common layout, attaches this wrapper as its listener and reads `notoggle`,
 * `tooltip` and `action` children. Messages from the store set the toggle state without
 * notification, so they never echo back as a click. The drop-down action is built lazily on the
 * first click, from settings that readAction keeps.
 */
#include "xmlgui/XmlButtonVM.h"
#include "xmlgui/EditorResources.h"

#include "params/EditorParameterStore.h"
#include "support/PluginLogs.h"
#include "xmlgui/ButtonVM.h"
#include "xmlgui/IconButton.h"
#include "xmlgui/LookAndFeelResources.h"
#include "xmlgui/PictureTextButton.h"

XmlButtonVM::XmlButtonVM() = default;

// The button may be null when configure never ran.
XmlButtonVM::~XmlButtonVM()
{
    if (button != nullptr)
        button->removeListener (this);
}

// `icon` wins over `picture`, and both win over the lamp switch; an element with both `lefttop`
// and `righttop` gets left-top corners.
std::unique_ptr<juce::Button> XmlButtonVM::makeButton (const juce::XmlElement& element)
{
    if (element.hasAttribute ("icon"))
    {
        float offset = 0.0f;
        // With several `iconoffset` children the last one counts; text that is no number gives 0.
        for (const auto* child : element.getChildIterator())
            if (child->getTagName().equalsIgnoreCase ("iconoffset"))
                offset = child->getAllSubText().trim().getFloatValue();
        const LookAndFeelResources::Share share;
        return std::make_unique<IconButton> (element.getIntAttribute ("icon"), offset,
                                             share.get().getPrimaryTypeface());
    }

    if (element.hasAttribute ("picture"))
    {
        auto picture = std::make_unique<PictureTextButton>();
        // Without a store the picture button keeps no face.
        if (store != nullptr)
            picture->setFace (element.getIntAttribute ("picture"), store->getResources());
        return picture;
    }

    auto lamp = std::make_unique<ButtonVM>();
    if (element.hasAttribute ("lefttop"))
        lamp->setCorners (ButtonVM::Corners::leftTop);
    else if (element.hasAttribute ("righttop"))
        lamp->setCorners (ButtonVM::Corners::rightTop);
    return lamp;
}

void XmlButtonVM::configure (const juce::XmlElement& element, juce::Component* parent)
{
    const auto name = element.getStringAttribute ("name");
    button = makeButton (element);
    // The caption is known before the common settings, so that a lamp switch can size itself
    // by it.
    button->setButtonText (name);
    // configureCommon also records the button as the element's component and builds its designer,
    // so it must run after makeButton.
    configureCommon (button.get(), element);
    if (auto* lamp = dynamic_cast<ButtonVM*> (button.get()))
        lamp->configureFromElement (element);

    button->addListener (this);
    button->setName (name);

    button->setVisible (true);
    if (parent != nullptr)
        parent->addAndMakeVisible (*button);

    readChildren (element);
}

void XmlButtonVM::readChildren (const juce::XmlElement& element)
{
    for (const auto* child : element.getChildIterator())
    {
        const auto& tag = child->getTagName();
        if (tag.equalsIgnoreCase ("notoggle"))
            button->setClickingTogglesState (false);
        else if (tag.equalsIgnoreCase ("tooltip"))
            // Buttons show their tooltip as written, line breaks and all.
            button->setTooltip (child->getAllSubText());
        else if (tag.equalsIgnoreCase ("action"))
            readAction (*child);
    }
}

void XmlButtonVM::readAction (const juce::XmlElement& action)
{
    // Every `presetdropdown` entry overwrites the settings, so the last one wins; other entries
    // are skipped.
    for (const auto* entry : action.getChildIterator())
    {
        if (! entry->getTagName().equalsIgnoreCase ("presetdropdown"))
            continue;

        PresetDropDownAction::Settings settings;
        const auto channel = entry->getStringAttribute ("channel");
        // Only "1" or "2" select a channel; any other value, or none, leaves both flags false.
        settings.secondChannel = channel == "2";
        settings.firstChannel = channel == "1";

        // A menu opens on the press, like any menu, and the button never stays down.
        button->setClickingTogglesState (false);
        button->setTriggeredOnMouseDown (true);

        if (entry->hasAttribute ("folder") && entry->hasAttribute ("presetgroup"))
        {
            settings.folder = entry->getStringAttribute ("folder");
            settings.presetGroup = entry->getStringAttribute ("presetgroup");
        }
        else
        {
            // The settings are still stored, so the button counts as a drop-down with empty folder
            // and group.
            logError ("configureButtonAction", "folder or presetgroup missing from preset drop down button; ");
        }
        dropDownSettings = settings;
    }
}

void XmlButtonVM::handleMessage (const PMsg& message)
{
    if (message.isXml())
        return;

    // Toggling without notification keeps buttonClicked from firing, so a value from the store is
    // not sent straight back to it.
    if (message.isFloat())
        button->setToggleState (message.getFloat() != 0.0f, juce::dontSendNotification);
    else if (message.isString() && message.getString() == "Closed")
        button->setToggleState (false, juce::dontSendNotification);
}

PresetDropDownAction* XmlButtonVM::getDropDownAction()
{
    // Needs both a store and drop-down settings; the key index in use at the first call is the one
    // the action keeps.
    if (dropDown == nullptr && dropDownSettings.has_value() && store != nullptr)
        dropDown = std::make_unique<PresetDropDownAction> (*store, keyIndex, *dropDownSettings);
    return dropDown.get();
}

void XmlButtonVM::buttonClicked (juce::Button*)
{
    if (store == nullptr)
        return;

    if (auto* action = getDropDownAction())
    {
        action->open (*button);
        return;
    }

    // A switch sends its new state, for example 1 after turning on and 0 after turning off; a
    // `notoggle` trigger always sends 1.
    const auto value = button->getClickingTogglesState() ? (button->getToggleState() ? 1.0f : 0.0f) : 1.0f;
    store->sendMessageFromEditor (PMsgFloat (PMsg::change, keyIndex, value));
}
