/*
 * Shows one error at a time across its parent and queues up to eight more, dropping any beyond
 * that. OK, through buttonClicked, calls acknowledge, which shows the oldest queued text or hides
 * the box. paintPanel draws the shared frame and centres the wrapped text vertically in it.
 */
#include "xmlgui/DialogBox.h"

#include "xmlgui/KeyboardFocusOrder.h"
#include "xmlgui/WindowFocus.h"

DialogBox::DialogBox()
{
    // While it shows, the keyboard works in it: Tab reaches OK.
    KeyboardFocusOrder::markAsView (*this);
    addAndMakeVisible (okButton);
    okButton.addListener (this);
}

DialogBox::~DialogBox() { okButton.removeListener (this); }

void DialogBox::showError (const juce::String& text)
{
    if (shown)
    {
        if (pendingTexts.size() < maxPendingTexts)
            pendingTexts.add (text);
        return;
    }

    messageText = text;
    setVisible (true);
    WindowFocus::bringToFront (*this);
    setAlwaysOnTop (true);
    // Full width across the middle third of the parent.
    setBoundsRelative (0.0f, 0.33f, 1.0f, 0.33f);
    shown = true;
    // Called directly because setBounds calls resized only when the size changes, and the OK
    // button must follow the current height.
    resized();
}

void DialogBox::acknowledge()
{
    if (! pendingTexts.isEmpty())
    {
        // Oldest queued text first.
        messageText = pendingTexts[0];
        pendingTexts.remove (0);
        repaint();
        return;
    }

    setVisible (false);
    shown = false;
}

void DialogBox::buttonClicked (juce::Button*) { acknowledge(); }

// A 50 by 20 button, centred horizontally, with its top 45 pixels above the bottom edge.
void DialogBox::resized() { okButton.setBounds (getWidth() / 2 - 25, getHeight() - 45, 50, 20); }

void DialogBox::paint (juce::Graphics& g) { paintPanel (g, getWidth(), getHeight(), messageText, getWidth() - 30); }

void DialogBox::paintPanel (juce::Graphics& g, int width, int height, const juce::String& text, int maxLineWidth)
{
    const auto w = (float) width;
    const auto h = (float) height;

    g.setColour (juce::Colour (0xff000000).withMultipliedAlpha (0.8f));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 6.0f);

    g.setColour (juce::Colour (0xffd3d3d3));
    g.drawRoundedRectangle (5.0f, 5.0f, w - 10.0f, h - 10.0f, 6.0f, 2.0f);

    if (text.isEmpty())
        return;

    // Laid out from the top of the panel, then moved down to centre it.
    const auto font = g.getCurrentFont();
    juce::GlyphArrangement lines;
    // Lines start 15 pixels from the left with the first baseline at the ascent, so the text's top
    // sits at y 0.
    lines.addJustifiedText (font, text, 15.0f, font.getAscent(), (float) maxLineWidth, juce::Justification::centred);
    const auto laidOut = lines.getBoundingBox (0, -1, true);
    // When the text reaches the bottom of the panel, nothing is drawn.
    if (laidOut.getBottom() >= h)
        return;

    // For example, a panel 120 high with text ending at 40 moves the text down by 40, so it spans
    // 40 to 80, centred.
    lines.moveRangeOfGlyphs (0, -1, 0.0f, (h - laidOut.getBottom()) / 2.0f);
    g.setColour (juce::Colour (0xffd3d3d3));
    lines.draw (g);
}
