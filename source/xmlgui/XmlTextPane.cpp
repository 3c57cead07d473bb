/*
 * Builds a read-only, word-wrapped text pane from an element: the text of every `content` child,
 * trimmed line by line, followed by the build footer, shown over a transparent background with a
 * thin scroll bar. configure does all the work in one pass; contentText is static and needs no
 * pane.
 */
#include "xmlgui/XmlTextPane.h"

#include "xmlgui/BuildInfo.h"
#include "xmlgui/LookAndFeelVM.h"

namespace
{
constexpr int scrollBarThickness = 6;
const juce::Colour textColour{ 0xffd3d3d3 };
} // namespace

// Each line is trimmed on both sides, so "    Hello  " becomes "Hello"; blank lines stay as empty
// lines, which keeps the paragraph gaps.
juce::String XmlTextPane::contentText (const juce::XmlElement& content)
{
    // The document indents its text to its own nesting; the pane shows it flush left.
    auto lines = juce::StringArray::fromLines (content.getAllSubText());
    for (auto& line : lines)
        line = line.trim();
    return lines.joinIntoString ("\n");
}

void XmlTextPane::configure (const juce::XmlElement& element, juce::Component* parent)
{
    configureCommon (this, element);

    // The second argument turns word wrap on; read-only with no caret lets the text be scrolled
    // but not edited.
    setMultiLine (true, true);
    setReadOnly (true);
    setCaretVisible (false);
    setScrollbarsShown (true);
    setScrollBarThickness (scrollBarThickness);
    setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    setColour (juce::TextEditor::textColourId, textColour);
    setColour (juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    setColour (juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    // The text sits on the page itself: no frame or inset shadow around it.
    setColour (juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
    // The same offset font is applied again after setText, to every part of the text already in
    // the pane.
    setFont (LookAndFeelVM::getOffsetFont (-2.0f));

    juce::String text;
    // Tag names match without regard to case; the texts of several `content` children are appended
    // in document order with nothing between them.
    for (const auto* child : element.getChildIterator())
        if (child->getTagName().equalsIgnoreCase ("content"))
            text += contentText (*child);
    // The footer follows the content text directly; false sends no change notification.
    setText (text + BuildInfo::aboutFooter(), false);
    applyFontToAllText (LookAndFeelVM::getOffsetFont (-2.0f));

    setVisible (true);
    // With a null parent the pane is left unparented.
    if (parent != nullptr)
        parent->addAndMakeVisible (this);
}
