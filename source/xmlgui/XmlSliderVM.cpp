/*
 * Builds a knob from an element, binds it to its parameter and keeps the two in step. configure
 * must run first: it creates the knob and its label, reads range, default and skew from the
 * metadata and style settings from child tags, and starts listening for value changes, drags and
 * keys. handleMessage sorts incoming messages by source key: bound roles change the knob's text
 * value, enabled state, colour, skew or visibility, and the parameter's own key moves the value.
 * User changes go out through the store, drags and key steps wrapped in begin and end gestures,
 * and lastValue stops a value from being sent twice or echoed back.
 */
#include "xmlgui/XmlSliderVM.h"

#include "params/EditorParameterStore.h"
#include "params/PMsg.h"
#include "params/ParameterMetadata.h"
#include "xmlgui/FocusRing.h"
#include "xmlgui/Knob.h"
#include "xmlgui/KnobKeys.h"
#include "xmlgui/LabelBackground.h"
#include "xmlgui/LabelVM.h"
#include "xmlgui/LookAndFeelVM.h"

#include <cmath>

namespace
{
// addBinding stores each role's source at that role's position here, and handleMessage reads it
// back through named indices, so this order must agree with them.
constexpr std::array<const char*, XmlSliderVM::roleCount> roleNames{ "textvalue",    "orangehighlight", "inactive",
                                                                     "inactivezero", "setaltskew",      "visible1",
                                                                     "visible2" };

double readNumber (const juce::String& text, double fallback)
{
    const auto value = text.getDoubleValue();
    // Text that parses to infinity or NaN gives the fallback instead.
    return std::isfinite (value) ? value : fallback;
}

juce::Colour colourFromName (const juce::String& name)
{
    // Surrounding spaces are trimmed; a name with no known colour gets the fallback.
    return juce::Colours::findColourForName (name.trim(), juce::Colour (0xff008000));
}
} // namespace

// Every role starts unbound until addBinding gives it a source.
XmlSliderVM::XmlSliderVM() { bindings.fill (EditorParameterStore::unbound); }

XmlSliderVM::~XmlSliderVM()
{
    if (knob != nullptr)
    {
        knob->removeListener (this);
        knob->removeKeyListener (this);
        knob->onFocusLost = nullptr;
    }
    // A key gesture still open at destruction is closed, so the store is not left inside one.
    endKeyGesture();
}

juce::Rectangle<int> XmlSliderVM::textBoxSizeFor (int knobHeight)
{
    // Knobs under 66 pixels high get the 30 by 12 box; the 75-pixel default gets 50 by 14.
    return knobHeight < 66 ? juce::Rectangle<int> (30, 12) : juce::Rectangle<int> (50, 14);
}

juce::Component* XmlSliderVM::getComponent() { return knob.get(); }

void XmlSliderVM::configure (const juce::XmlElement& element, juce::Component* parent)
{
    const auto name = element.getStringAttribute ("name");

    knob = std::make_unique<Knob>();
    knob->setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    // Set before textBoxSizeFor reads the height further down.
    knob->setBounds (0, 0, 75, 75);
    knob->setName (name);

    configureCommon (knob.get(), element);

    // The range, default and skew are read by the same rules as the processor's.
    const auto metadata = ParameterMetadata::fromElement (element);
    skews[0] = (double) metadata.skew;
    bool compact = false, textBoxRight = false, disabled = false;
    for (const auto* child : element.getChildIterator())
    {
        const auto& tag = child->getTagName();
        const auto text = child->getAllSubText();
        // Display settings are taken first; a tag the display reads is not looked at again below.
        if (knob->getDisplay().readSetting (*child))
            continue;
        if (tag.equalsIgnoreCase ("midpoint"))
            knob->setMidpoint (true);
        else if (tag.equalsIgnoreCase ("invertlabel"))
            labelBackground = std::make_unique<LabelBackground> (
                juce::Colour (0xfff4a460).withMultipliedBrightness (0.2f), child->hasAttribute ("extendleft"),
                child->hasAttribute ("extendright"));
        else if (tag.equalsIgnoreCase ("colour"))
            knob->setColour (juce::Slider::rotarySliderFillColourId, colourFromName (text));
        else if (tag.equalsIgnoreCase ("graphic"))
        {
            knob->setGraphicType (child->getIntAttribute ("type", 0));
            if (knob->getGraphicType() == 1)
                knob->look.body = juce::Colour (0xff808080).withMultipliedBrightness (0.6f);
        }
        else if (tag.equalsIgnoreCase ("altskew"))
        {
            const auto skew = readNumber (text, 1.0);
            // Zero, negative or unparseable text (which parses as 0) gives a skew of 1.
            skews[1] = skew > 0.0 ? skew : 1.0;
        }
        else if (tag.equalsIgnoreCase ("textboxright"))
            textBoxRight = true;
        else if (tag.equalsIgnoreCase ("compact"))
            compact = true;
        else if (tag.equalsIgnoreCase ("options"))
            disabled = disabled || child->getBoolAttribute ("disabled");
    }
    // Read after every colour tag, so switching the orange highlight off can restore it.
    ringColour = knob->findColour (juce::Slider::rotarySliderFillColourId);

    if (compact)
    {
        knob->setSliderStyle (juce::Slider::LinearBarVertical);
        knob->setColour (juce::Slider::textBoxTextColourId, juce::Colours::white);
        knob->setColour (juce::Slider::thumbColourId, juce::Colours::yellow.withBrightness (0.8f));
    }

    const auto boxSize = textBoxSizeFor (knob->getHeight());
    // With its label on the right the knob shows no text box of its own, which also stops
    // keyPressed from opening value entry.
    knob->setTextBoxStyle (textBoxRight ? juce::Slider::NoTextBox : juce::Slider::TextBoxBelow, false,
                           boxSize.getWidth(), boxSize.getHeight());

    knob->setRange (metadata.minimum, metadata.maximum, 0.0);
    knob->setSkewFactor (skews[0], false);
    knob->setDoubleClickReturnValue (true, metadata.defaultValue);
    knob->setValue (metadata.defaultValue, juce::dontSendNotification);
    if (disabled)
        knob->setEnabled (false);

    label = std::make_unique<LabelVM> (name, name);
    // A compact field is too narrow for its name at the full label size ("Samp 1 Tune" in 55
    // pixels): its label is two points smaller and may be squeezed rather than cut short.
    label->setOwnFont (LookAndFeelVM::getOffsetFont (compact ? -2.0f : 0.0f));
    label->setMinimumHorizontalScale (0.7f);
    label->setTooltip (knob->getTooltip());
    label->setJustificationType (juce::Justification::centred);
    knob->setNameLabel (label.get());

    // Here the label is a sibling in the parent, not attached to the knob, and the knob takes the
    // name as its component ID.
    if (textBoxRight)
    {
        if (parent != nullptr)
            parent->addAndMakeVisible (*label);
        knob->setComponentID (name);
    }
    else
    {
        label->attachToComponent (knob.get(), false);
    }

    if (labelBackground != nullptr)
    {
        labelBackground->follow (*label);
        labelBackground->setVisible (true);
        if (parent != nullptr)
            parent->addAndMakeVisible (*labelBackground);
    }

    knob->setVisible (true);
    if (parent != nullptr)
        parent->addAndMakeVisible (*knob);
    knob->addListener (this);

    // A click on the knob gives it the keys, as Tab does.
    knob->setWantsKeyboardFocus (true);
    knob->addKeyListener (this);
    // Losing focus ends any key gesture, so a held key is not left open once the knob loses the
    // keys.
    knob->onFocusLost = [this] { endKeyGesture(); };
}

void XmlSliderVM::addBinding (const juce::String& role, int sourceKeyIndex)
{
    // Unknown roles are ignored; a role given twice keeps the last source.
    for (size_t i = 0; i < roleNames.size(); ++i)
        if (role == roleNames[i])
            bindings[i] = sourceKeyIndex;
}

void XmlSliderVM::setInactive (bool shouldBeInactive)
{
    // Enabled already matches the wanted state when it differs from shouldBeInactive, so nothing
    // changes.
    if (knob->isEnabled() != shouldBeInactive)
        return;
    knob->setEnabled (! shouldBeInactive);
    knob->setLabelInactive (shouldBeInactive);
}

void XmlSliderVM::takeTextValue (const PMsg& message)
{
    // Only a choice the user made moves the knob; a refresh of the source is no choice.
    if (message.kind != PMsg::change || store == nullptr)
        return;
    // Parsed by the knob's own text rules; lastValue is updated before sending, so the matching
    // message coming back is ignored.
    knob->setValue (knob->getValueFromText (message.getString()), juce::dontSendNotification);
    lastValue = (float) knob->getValue();
    store->sendMessageFromEditor (PMsgFloat (PMsg::change, keyIndex, lastValue));
}

void XmlSliderVM::handleMessage (const PMsg& message)
{
    // Before configure there is no knob, so every message is dropped.
    if (knob == nullptr)
        return;

    const auto source = message.keyIndex;
    const auto value = message.getFloat();

    // The chain stops at the first match, so a source bound to several roles acts only on the
    // earliest of them.
    if (source == bindings[textValue])
        takeTextValue (message);
    else if (source == bindings[inactive])
        setInactive (value != 0.0f);
    else if (source == bindings[inactiveZero])
        setInactive (value == 0.0f);
    else if (source == bindings[orangeHighlight])
        // Off gives the knob its own colour back, so a knob keeps the colour of its section.
        knob->setColour (juce::Slider::rotarySliderFillColourId,
                         message.getBool() ? juce::Colour (highlightColour) : ringColour);
    else if (source == bindings[setAltSkew])
    {
        // A value of 0.5 or more picks the alternate skew; anything lower picks the base skew.
        const auto skew = skews[value >= 0.5f ? 1 : 0];
        if (knob->getSkewFactor() != skew)
        {
            knob->setSkewFactor (skew, false);
            knob->repaint();
        }
    }
    else if (source == bindings[visible1])
        knob->setVisible (value == 1.0f);
    else if (source == bindings[visible2])
        knob->setVisible (value == 2.0f);
    else if (source == keyIndex && message.isFloat())
    {
        // Compared as the float the processor holds, so an unchanged value costs nothing.
        if (value != lastValue && std::isfinite (value))
        {
            // Recording lastValue first means a later move to the same value is not sent back to
            // the store.
            lastValue = value;
            knob->setValue (value, juce::dontSendNotification);
        }
    }

    // The label's background follows any visibility change made by the roles above.
    if (labelBackground != nullptr)
        labelBackground->setVisible (knob->isVisible());
}

void XmlSliderVM::sliderValueChanged (juce::Slider*)
{
    // A click that leaves the value where it was changes nothing.
    const auto value = (float) knob->getValue();
    // A key step reaches here through sendNotificationSync and is sent like a drag; a value equal
    // to lastValue is not sent.
    if (value == lastValue || store == nullptr)
        return;
    lastValue = value;
    store->sendMessageFromEditor (PMsgFloat (PMsg::change, keyIndex, value));
}

void XmlSliderVM::sliderDragStarted (juce::Slider*)
{
    // A drag takes over from a key gesture, closing it first so the two never overlap.
    endKeyGesture();
    if (store != nullptr)
        store->beginGesture (keyIndex);
}

void XmlSliderVM::sliderDragEnded (juce::Slider*)
{
    if (store != nullptr)
        store->endGesture (keyIndex);
}

bool XmlSliderVM::keyPressed (const juce::KeyPress& key, juce::Component*)
{
    if (KnobKeys::opensValueEntry (key))
    {
        // Without an editable text box the key is left for other listeners.
        if (! knob->isTextBoxEditable() || knob->getTextBoxPosition() == juce::Slider::NoTextBox)
            return false;
        FocusRing::keyboardUsed();
        knob->showTextBox();
        // The entry's field goes when it is done: the keys come back to the knob, not to nowhere.
        for (auto* child : knob->getChildren())
            if (auto* valueBox = dynamic_cast<juce::Label*> (child))
                valueBox->onEditorHide = [safeKnob = juce::Component::SafePointer<juce::Component> (knob.get())]
                {
                    // Focus goes back only when the knob still exists and is on screen.
                    if (safeKnob != nullptr && safeKnob->isShowing())
                        safeKnob->grabKeyboardFocus();
                };
        return true;
    }

    const auto target = KnobKeys::valueAfter (*knob, key);
    // No step for this key, or a disabled knob: the key passes on.
    if (! target.has_value() || ! knob->isEnabled())
        return false;

    FocusRing::keyboardUsed();
    // At its end already: nothing for the host to hear.
    if ((float) *target == (float) knob->getValue())
        return true;

    // The first step of a held key opens the gesture; its repeats find it open and go on in it.
    if (! keyGestureOpen && store != nullptr)
    {
        store->beginGesture (keyIndex);
        keyGestureOpen = true;
    }
    // Synchronous, so sliderValueChanged sends the value while the gesture is still open.
    knob->setValue (*target, juce::sendNotificationSync);
    // The repeats of a held key go on in the same gesture, which ends when the key comes up.
    if (! KnobKeys::isSteppingKeyDown())
        endKeyGesture();
    return true;
}

bool XmlSliderVM::keyStateChanged (bool isKeyDown, juce::Component*)
{
    // Ends the gesture once no stepping key is held; returning false lets the key change pass to
    // other listeners.
    if (! isKeyDown && ! KnobKeys::isSteppingKeyDown())
        endKeyGesture();
    return false;
}

void XmlSliderVM::endKeyGesture()
{
    if (! keyGestureOpen)
        return;
    // Later calls do nothing until a new key gesture opens.
    keyGestureOpen = false;
    if (store != nullptr)
        store->endGesture (keyIndex);
}
