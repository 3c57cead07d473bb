/*
 * Defines a tab-shaped toggle button that draws its caption and a round lamp, and an element
 * wrapper that puts it at the parent's top-left corner and ties its state to the bound parameter.
 * A click toggles the button, and the wrapper then sends 1 or 0 to the store. Incoming float
 * messages set the state without notification, so they are not sent back. The button forces its
 * own height in resized, so only its width follows the caption.
 */
#include "xmlgui/XmlPanelEnableButton.h"

#include "params/EditorParameterStore.h"
#include "xmlgui/WidgetFont.h"

#include <cmath>

namespace
{
constexpr float captionHeight = 11.0f;
constexpr float captionLeft = 12.0f;
const juce::Colour bodyColour (0xff909090);
const juce::Colour lampLit (0xffffff00);
const juce::Colour lampDark (0xff202020);
const juce::Colour captionDisabled (0xff202020);
} // namespace

PanelEnableButton::PanelEnableButton()
    : juce::Button ({})
{
    setClickingTogglesState (true);
}

int PanelEnableButton::widthFor (const juce::String& text)
{
    // 24 pixels beyond the caption's width leave room for the lamp and margins: a 40.3-pixel
    // caption gives 41 + 24 = 65.
    return (int) std::ceil (widgetFont (captionHeight).getStringWidthFloat (text)) + 24;
}

void PanelEnableButton::resized()
{
    // Any height other than the fixed one is put back, so layout can change only the width; the
    // second call to resized finds the right height and stops.
    if (getHeight() != height)
        setSize (getWidth(), height);
}

void PanelEnableButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    // At most 4, and never more than half of either side, so a very small button still gets a
    // valid shape.
    const auto radius = std::min ({ w / 2.0f, h / 2.0f, 4.0f });

    juce::Path tab;
    // Only the top-left and bottom-right corners are rounded.
    tab.addRoundedRectangle (0.0f, 0.0f, w, h, radius, radius, true, false, false, true);
    g.setColour (bodyColour);
    g.fillPath (tab);

    g.setColour (isEnabled() ? juce::Colours::black : captionDisabled);
    g.setFont (widgetFont (captionHeight));
    g.drawText (getButtonText(), juce::Rectangle<float> (captionLeft, 0.0f, w - captionLeft, h),
                juce::Justification::centred, false);

    // The lamp is a circle inset 3 pixels and sized from the height: at 15 pixels high it is 9
    // across.
    const juce::Rectangle<float> lamp (3.0f, 3.0f, h - 6.0f, h - 6.0f);
    const auto fill = isLampLit() ? lampLit : lampDark;
    g.setColour (fill);
    g.fillEllipse (lamp);
    g.setColour (fill.withMultipliedBrightness (0.8f));
    g.drawEllipse (lamp, 1.5f);
}

//==============================================================================================
XmlPanelEnableButton::XmlPanelEnableButton() { button.addListener (this); }

XmlPanelEnableButton::~XmlPanelEnableButton() { button.removeListener (this); }

void XmlPanelEnableButton::configure (const juce::XmlElement& element, juce::Component* parent)
{
    configureCommon (&button, element);

    const auto name = element.getStringAttribute ("name");
    button.setButtonText (name);
    // It sits where the panel's name tab would be.
    button.setBounds (0, 0, PanelEnableButton::widthFor (name), PanelEnableButton::height);

    button.setVisible (true);
    if (parent != nullptr)
        parent->addAndMakeVisible (button);
}

void XmlPanelEnableButton::handleMessage (const PMsg& message)
{
    // Only float messages set the state; dontSendNotification keeps buttonClicked from echoing it
    // to the store.
    if (message.isFloat())
        button.setToggleState (message.getBool(), juce::dontSendNotification);
}

void XmlPanelEnableButton::buttonClicked (juce::Button*)
{
    if (store != nullptr)
        store->sendMessageFromEditor (PMsgFloat (PMsg::change, keyIndex, button.getToggleState() ? 1.0f : 0.0f));
}
