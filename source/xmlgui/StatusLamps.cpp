/*
 * Draws a column of named lamps, one row per entry, and lights the entry whose index equals lit;
 * setLamps and setLit only store their argument and repaint.
 */
#include "xmlgui/StatusLamps.h"

#include "xmlgui/LookAndFeelVM.h"

StatusLamps::StatusLamps()
    : font (LookAndFeelVM::getOffsetFont (-2.0f))
{
    // The lamps only show state, so clicks pass through to whatever lies beneath them.
    setInterceptsMouseClicks (false, false);
}

void StatusLamps::setLamps (std::vector<Lamp> newLamps)
{
    lamps = std::move (newLamps);
    repaint();
}

void StatusLamps::setLit (int index)
{
    if (index == lit)
        return;
    lit = index;
    repaint();
}

void StatusLamps::paint (juce::Graphics& g)
{
    g.setFont (font);
    for (size_t i = 0; i < lamps.size(); ++i)
    {
        // Row i starts at i × 11 pixels, so the third lamp (i = 2) sits at y = 22; a lit index
        // outside the list lights no lamp.
        const auto row = (int) i * rowHeight;
        const bool isLit = (int) i == lit;
        const auto& lamp = lamps[i];

        g.setColour (juce::Colour (0xff808080));
        g.drawText (lamp.text, 10, row, getWidth() - 10, rowHeight, juce::Justification::centredLeft, false);

        const auto bulb = juce::Rectangle<float> (1.0f, (float) row + 1.0f, 8.0f, 9.0f);
        g.setColour (isLit ? lamp.colour : lamp.colour.withBrightness (0.1f));
        g.fillEllipse (bulb);
        if (isLit)
        {
            g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x80));
            g.drawEllipse (bulb, 1.5f);
        }
    }
}
