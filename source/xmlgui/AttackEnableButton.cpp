/*
 * Draws one of two tabs for a sample layer: a lamp toggle for its enable parameter and a text
 * button that selects the layer. A select click asks every wrapper in the store to select this
 * tab's layer, and each tab then recomputes its own highlight. A lamp click sends the new state as
 * a change message. Incoming float messages set the lamp without sending anything back.
 */
#include "xmlgui/AttackEnableButton.h"

#include "params/EditorParameterStore.h"
#include "xmlgui/WidgetFont.h"

namespace
{
const juce::Colour selectedGrey (0xff808080);
const juce::Colour unselectedGrey (0xff555555);
const juce::Colour nearBlack (0xff202020);
const juce::Colour firstLayerColour (0xffffff00);
const juce::Colour secondLayerColour (0xff90ee90);
} // namespace

AttackEnableButton::TransparentTextButton::TransparentTextButton()
    : juce::Button ("SELECT")
{
}

void AttackEnableButton::TransparentTextButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                                                             bool)
{
    g.setColour (shouldDrawButtonAsHighlighted ? juce::Colours::black : nearBlack);
    g.setFont (widgetFont (11.0f));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, false);
}

AttackEnableButton::LedButton::LedButton()
    : juce::Button ("ENABLED")
{
    setClickingTogglesState (true);
}

void AttackEnableButton::LedButton::paintButton (juce::Graphics& g, bool, bool)
{
    // The lamp sits 3 px in from the top and left, with a diameter of height minus 6: a 20 px tall
    // button gives a 14 px circle.
    const auto size = (float) getHeight() - 6.0f;
    const juce::Rectangle<float> lamp (3.0f, 3.0f, size, size);
    const auto on = getToggleState();
    g.setColour (on ? layerColour : nearBlack);
    g.fillEllipse (lamp);
    g.setColour (on ? layerColour.withMultipliedBrightness (0.5f) : nearBlack.withAlpha ((juce::uint8) 0x80));
    g.drawEllipse (lamp, 1.5f);
}

//==============================================================================================
AttackEnableButton::AttackEnableButton()
{
    addAndMakeVisible (selectButton);
    addAndMakeVisible (lampButton);
    selectButton.addListener (this);
    lampButton.addListener (this);
}

AttackEnableButton::~AttackEnableButton()
{
    selectButton.removeListener (this);
    lampButton.removeListener (this);
}

void AttackEnableButton::configure (const juce::XmlElement& element, juce::Component* parent)
{
    configureCommon (this, element);

    // Only channel 1 makes the first tab; any other value, a missing attribute included, makes the
    // second. The first tab starts selected. With several tooltip children the last one wins, and
    // "Enable/Disable" shows as two lines.
    firstChannel = element.getIntAttribute ("channel") == 1;
    selected = firstChannel;
    selectButton.setButtonText (firstChannel ? "SAMPLE 1" : "SAMPLE 2");
    layerColour = firstChannel ? firstLayerColour : secondLayerColour;
    lampButton.setLayerColour (layerColour);

    // The tab itself cannot show a tooltip; its lamp is what the text describes.
    for (const auto* child : element.getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("tooltip"))
            lampButton.setTooltip (child->getAllSubText().replace ("/", "\n"));

    setVisible (true);
    if (parent != nullptr)
        parent->addAndMakeVisible (this);
}

void AttackEnableButton::resized()
{
    const auto h = getHeight();
    lampButton.setBounds (0, 0, h, h);
    // The select button starts 2 px inside the lamp's square: height 20 and width 100 give the
    // lamp 0 to 20 and the button 18 to 98.
    selectButton.setBounds (h - 2, 0, getWidth() - h, h);
}

juce::Colour AttackEnableButton::getBackgroundColour() const { return selected ? selectedGrey : unselectedGrey; }

void AttackEnableButton::paint (juce::Graphics& g)
{
    // The two tabs read as one control: only the pair's outer corners are rounded.
    const auto area = getLocalBounds().toFloat();
    juce::Path shape;
    // The first tab rounds only its top-left corner, the second only its bottom-right.
    shape.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), 4.0f, 4.0f, firstChannel,
                               false, false, ! firstChannel);
    g.setColour (getBackgroundColour());
    g.fillPath (shape);
}

void AttackEnableButton::buttonClicked (juce::Button* clicked)
{
    if (store == nullptr)
        return;

    if (clicked == &selectButton)
    {
        const auto layer = firstChannel ? 0 : 1;
        store->forEachWrapper ([layer] (XmlComponentInterface& wrapper) { wrapper.layerSelected (layer); });
    }
    else if (clicked == &lampButton)
    {
        // Clicking has already flipped the lamp's toggle state, so the value sent is the new one:
        // 1 for on, 0 for off.
        store->sendMessageFromEditor (PMsgFloat (PMsg::change, keyIndex, lampButton.getToggleState() ? 1.0f : 0.0f));
    }
}

void AttackEnableButton::layerSelected (int layer)
{
    if (layer != 0 && layer != 1)
        return;
    // Each tab is selected only for its own layer, so one select click highlights one tab of the
    // pair and dims the other.
    selected = firstChannel ? layer == 0 : layer == 1;
    repaint();
}

void AttackEnableButton::handleMessage (const PMsg& message)
{
    // Only the select button's toggle state changes here; `selected`, which drives the background,
    // stays as it is.
    if (message.isString() && message.getString() == "deselect_all")
        selectButton.setToggleState (false, juce::dontSendNotification);
    else if (message.isFloat())
        lampButton.setToggleState (message.getBool(), juce::dontSendNotification);
}
