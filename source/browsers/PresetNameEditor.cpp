/*
 * Paints the name label itself as one centred line, dimmed when there is no text or the label is
 * disabled, inside a one-pixel outline drawn in the label's outline colour.
 */
#include "browsers/PresetNameEditor.h"

#include "xmlgui/LookAndFeelVM.h"

PresetNameEditor::PresetNameEditor()
    : juce::Label ("PresetName")
{
    setEditable (false, false, false);
    setFont (LookAndFeelVM::getOffsetFont (-2.0f));
    setColour (juce::Label::outlineColourId, juce::Colour (0xff555555));
}

void PresetNameEditor::paint (juce::Graphics& g)
{
    const auto dimmed = getText().isEmpty() || ! isEnabled();
    g.setColour (juce::Colours::white.withAlpha (dimmed ? 0.5f : 1.0f));
    g.setFont (LookAndFeelVM::getOffsetFont (0.0f));
    // The text may be squeezed to 80% of its width before it is cut short, and the 3-pixel side
    // inset keeps it clear of the outline.
    g.drawFittedText (getText(), getLocalBounds().reduced (3, 0), juce::Justification::centred, 1, 0.8f);
    g.setColour (findColour (juce::Label::outlineColourId));
    g.drawRect (getLocalBounds(), 1);
}
