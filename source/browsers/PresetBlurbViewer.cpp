#include "browsers/PresetBlurbViewer.h"

#include "presets/PresetFile.h"
#include "xmlgui/LookAndFeelVM.h"

PresetBlurbViewer::PresetBlurbViewer (PresetTranslatorThudmor* translatorToUse)
    : translator (translatorToUse)
{
    editor.setMultiLine (true, true);
    editor.setReturnKeyStartsNewLine (true);
    editor.setScrollbarsShown (true);
    editor.setScrollBarThickness (6);
    editor.setFont (LookAndFeelVM::getOffsetFont (-3.0f));
    editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::black);
    editor.setColour (juce::TextEditor::textColourId, juce::Colour (0xff808080));
    editor.setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    editor.setReadOnly (true);
    editor.addListener (this);
    addAndMakeVisible (editor);
}

PresetBlurbViewer::~PresetBlurbViewer()
{
    savePendingText();
    editor.removeListener (this);
}

void PresetBlurbViewer::showPreset (const juce::File& newPreset, const juce::String& blurb, bool editable)
{
    savePendingText();
    preset = newPreset;
    shownText = blurb;
    editor.setText (blurb, juce::dontSendNotification);
    editor.setReadOnly (! editable);
    editor.setCaretVisible (editable);
}

void PresetBlurbViewer::clear()
{
    savePendingText();
    preset = juce::File();
    shownText.clear();
    editor.setText ({}, juce::dontSendNotification);
    editor.setReadOnly (true);
}

void PresetBlurbViewer::textEditorTextChanged (juce::TextEditor&)
{
    // Text put in by showPreset sends no notice; only the user's edits arrive here.
    if (preset == juce::File() || editor.isReadOnly())
        return;
    pendingText = true;
    startTimer (saveDelayMs);
}

void PresetBlurbViewer::timerCallback() { savePendingText(); }

void PresetBlurbViewer::savePendingText()
{
    stopTimer();
    // An edit whose notice has not arrived yet still counts.
    const bool edited = pendingText || (! editor.isReadOnly() && editor.getText() != shownText);
    pendingText = false;
    if (! edited || preset == juce::File())
        return;
    shownText = editor.getText();

    // The file is read afresh so that only the description changes, whatever happened to the
    // preset since it was shown; a preset that has moved away or cannot be read is left alone.
    PresetFile file (translator);
    if (! preset.existsAsFile() || ! file.read (preset.getFullPathName()))
        return;
    file.setBlurb (editor.getText());
    file.write (preset.getFullPathName());
}

void PresetBlurbViewer::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    g.setColour (juce::Colour (0xff555555).withAlpha (0.15f));
    g.drawRect (getLocalBounds(), 1);
}

void PresetBlurbViewer::resized() { editor.setBounds (getLocalBounds().reduced (1)); }
