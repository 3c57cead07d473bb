/*
 * Shows the compatibility modes in a popup and keeps it in step with the processor store's mode
 * value. configure ties `mode` to that value, fills the popup from the translator's mode names and
 * selects the current mode. A pick sets and applies the mode, while a change made elsewhere only
 * moves the selection.
 */
#include "presets/XmlCompatibilityModeSelector.h"

#include "core/EditHistory.h"
#include "params/EditorParameterStore.h"
#include "params/ProcessorParameterStore.h"
#include "presets/PresetTranslatorThudmor.h"
#include "xmlgui/LookAndFeelVM.h"

XmlCompatibilityModeSelector::XmlCompatibilityModeSelector() = default;

XmlCompatibilityModeSelector::~XmlCompatibilityModeSelector()
{
    mode.removeListener (this);
    if (popup != nullptr)
        popup->setCallback (nullptr);
}

void XmlCompatibilityModeSelector::configure (const juce::XmlElement& element, juce::Component* parent)
{
    if (store != nullptr)
        mode.referTo (store->getParameterStore().getCompatibilityModeValue());
    mode.addListener (this);

    popup = std::make_unique<GenericPopup> ("Compatibility Mode", GenericPopup::titleLeft);
    popup->setCallback (this);
    auto& title = popup->getTitle();
    title.setOwnFont (LookAndFeelVM::getOffsetFont (-3.0f));
    title.setColour (juce::Label::textColourId, juce::Colour (latestModeColour));

    // Item 0 is never offered: it keeps item numbers equal to mode numbers.
    popup->addItem ({}, juce::Colours::black);
    // Without a translator no names are added, and only the blank item 0 exists. With names {"V1.1
    // Legacy", "V1.2"}, items 1 and 2 are those modes, and only item 2, the last, gets the latest
    // colour.
    if (store != nullptr && store->getTranslator() != nullptr)
        modeNames = store->getTranslator()->getCompatibilityModeNames();
    for (int i = 0; i < modeNames.size(); ++i)
    {
        const auto isLatest = i == modeNames.size() - 1;
        popup->addItem (modeNames[i], juce::Colour (isLatest ? latestModeColour : olderModeColour));
    }

    popup->setSelected ((int) mode.getValue());
    popup->repaint();

    configureCommon (popup.get(), element);
    popup->setVisible (true);
    if (parent != nullptr)
        parent->addAndMakeVisible (popup.get());
}

void XmlCompatibilityModeSelector::itemPicked (int picked)
{
    if (store == nullptr)
        return;

    // The mode is stored before its ranges are applied, and both happen within this edit-history
    // step.
    const EditHistory::ScopedStep step (store->getEditHistory(), "Compatibility Mode");
    auto& parameters = store->getParameterStore();
    parameters.setCompatibilityMode (picked);
    if (auto* translator = store->getTranslator())
        translator->applyCompatibilityMode (picked, parameters);

    if (popup->getSelected() != picked)
    {
        popup->setSelected (picked);
        popup->repaint();
    }
}

void XmlCompatibilityModeSelector::valueChanged (juce::Value&)
{
    // Whoever changed the mode has applied its ranges already: only the display follows.
    const auto current = (int) mode.getValue();
    // The listener is added before the popup is made, so a change can arrive while popup is still
    // null.
    if (popup == nullptr || popup->getSelected() == current)
        return;
    popup->setSelected (current);
    popup->repaint();
}
