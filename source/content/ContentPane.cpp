/*
 * Shows the additional content's heading and description with an install button, reading the
 * configuration once when constructed.
 */
#include "content/ContentPane.h"

#include "xmlgui/LookAndFeelVM.h"

ContentPane::ContentPane (const juce::File& folder)
    : content (AdditionalContent::read (folder))
{
    setName ("additional content");
    // Without a configuration the text stays empty and the button is never added, so the pane
    // paints nothing.
    if (content == nullptr)
        return;

    text.setWordWrap (juce::AttributedString::byWord);
    text.append ("Additional Content\n", LookAndFeelVM::getOffsetFont (0.0f), juce::Colours::white);
    text.append ("\n" + content->description, LookAndFeelVM::getOffsetFont (-2.0f), juce::Colour (0xff808080));

    button.setButtonText (buttonText);
    button.addListener (this);
    addAndMakeVisible (button);
}

ContentPane::~ContentPane() { button.removeListener (this); }

void ContentPane::paint (juce::Graphics& g) { text.draw (g, textArea.toFloat()); }

void ContentPane::resized()
{
    // The text takes all but the bottom 24 pixels; the 20-pixel button sits at the very bottom,
    // leaving a 4-pixel gap.
    textArea = { 0, 0, getWidth(), getHeight() - 24 };
    button.setBounds (0, getHeight() - 20, getWidth(), 20);
}

void ContentPane::buttonClicked (juce::Button* clicked)
{
    // Each click starts its own installation from the same content.
    if (clicked == &button && content != nullptr)
        AdditionalContentInstaller::install (content);
}
