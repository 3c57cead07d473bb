/*
 * Paints XmlPanel: a texture-filled body for floating panels, a rounded frame, a name tab in the
 * top-left corner, and, by render mode, either the EQUALIZER caption or the amplitude and pitch
 * side strips. getTabWidth sizes the tab that paintNameTab draws, and paintNameTab takes the same
 * margins off again to find the text area. A floating panel's tab adds room on its left for the
 * close button. The decorations use fixed pixel positions made for the panels that carry them.
 */
#include "xmlgui/WidgetFont.h"
#include "xmlgui/XmlPanel.h"

#include <cmath>

namespace
{
const juce::Colour frameColour (0x80888888);
const juce::Colour tabColour (0xff888888);
const juce::Colour tabTextColour (0xff202020);
constexpr float frameCorner = 8.0f;
constexpr int tabTextLeft = 4;
constexpr int closeButtonRoom = 10;

// The tab is measured in a 12-point font but drawn in 11, which leaves the text some slack inside
// its measured width.
juce::Font tabMeasureFont() { return widgetFont (12.0f); }
juce::Font tabTextFont() { return widgetFont (11.0f); }

// A caption that reads from bottom to top, centred on a point.
void drawRotatedCaption (juce::Graphics& g, const juce::String& text, juce::Point<float> centre, float length)
{
    const juce::Graphics::ScopedSaveState state (g);
    // A quarter turn against the clock about the centre: the box is laid out along the caption's
    // length, then turned upright.
    g.addTransform (juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi, centre.x, centre.y));
    g.drawText (text, juce::Rectangle<float> (length, 10.0f).withCentre (centre), juce::Justification::centred, false);
}
} // namespace

int XmlPanel::getTabWidth() const
{
    // No tab when the label is hidden or the name is empty; paintNameTab then draws nothing.
    if (! showLabel || panelName.isEmpty())
        return 0;
    const auto textWidth = (int) std::ceil (tabMeasureFont().getStringWidthFloat (panelName));
    // Ten pixels of margin, plus ten for the close button on a floating panel: a 45.2-pixel name
    // gives 56 on a fixed panel and 66 on a floating one.
    return textWidth + 10 + (floating ? closeButtonRoom : 0);
}

void XmlPanel::paint (juce::Graphics& g)
{
    if (floating)
    {
        // Inside the frame's rounded corners only, so that no square texture corner shows
        // outside the window's border.
        g.setTiledImageFill (resources.get().getTexture(), 0, 0, 1.0f);
        g.fillRoundedRectangle (getLocalBounds().toFloat(), frameCorner);
    }

    g.setColour (frameColour);
    // Set in by half a pixel so a 1-pixel stroke covers whole pixels; floating panels get a
    // 3-pixel border, fixed ones 1.
    g.drawRoundedRectangle (0.5f, 0.5f, (float) getWidth() - 1.0f, (float) getHeight() - 1.0f, frameCorner,
                            floating ? 3.0f : 1.0f);

    paintNameTab (g);

    if (renderMode == RenderMode::edit)
        paintEditDecoration (g);
    else if (renderMode == RenderMode::body)
        paintBodyDecoration (g);
}

void XmlPanel::paintNameTab (juce::Graphics& g) const
{
    const auto tabWidth = getTabWidth();
    if (tabWidth == 0)
        return;

    // Rounded where the tab meets open space, square against the frame's corner and the
    // panel's contents, like a file tab.
    const auto radius = std::min ((float) tabWidth / 2.0f, 4.0f);
    juce::Path tab;
    tab.addRoundedRectangle (0.0f, 0.0f, (float) tabWidth, (float) tabHeight, radius, radius, true, false, false, true);
    g.setColour (tabColour);
    g.fillPath (tab);

    // The margins getTabWidth added are taken off again, so the text box is the measured width; on
    // a floating panel it starts past the close button's room.
    const auto textWidth = tabWidth - 10 - (floating ? closeButtonRoom : 0);
    g.setColour (tabTextColour);
    g.setFont (tabTextFont());
    g.drawText (panelName, tabTextLeft + (floating ? closeButtonRoom : 0), 1, textWidth, 14,
                juce::Justification::centred, false);
}

void XmlPanel::paintEditDecoration (juce::Graphics& g) const
{
    const juce::Rectangle<float> box (31.0f, 21.0f, 96.0f, 13.0f);
    g.setColour (juce::Colour (0xff808080).withMultipliedBrightness (0.7f));
    g.fillRoundedRectangle (box, 4.0f);
    g.setColour (juce::Colours::black);
    g.setFont (widgetFont (10.0f));
    g.drawText ("EQUALIZER", box, juce::Justification::centred, false);
}

void XmlPanel::paintBodyDecoration (juce::Graphics& g) const
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    // An engraved line between the amplitude and the pitch sections.
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x15));
    // A faint light line directly under a dark one at y 100 makes the divider look cut in.
    g.fillRect (juce::Rectangle<float> (1.5f, 101.0f, w - 2.0f, 1.0f));
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x80));
    g.fillRect (juce::Rectangle<float> (1.5f, 100.0f, w - 2.0f, 1.0f));

    const juce::Rectangle<float> ampStrip (1.0f, 10.0f, 10.0f, 90.0f);
    g.setColour (juce::Colours::grey.withBrightness (0.23f));
    g.fillRect (ampStrip);

    const juce::Rectangle<float> pitchStrip (1.0f, 102.0f, 10.0f, h - 103.0f);
    // The pitch strip fills the height below 102; only its bottom-left corner is rounded, by up to
    // 7 pixels, or by half the strip's height when the strip is shorter than 14.
    const auto corner = std::min ((h - 103.0f) / 2.0f, 7.0f);
    juce::Path lower;
    lower.addRoundedRectangle (pitchStrip.getX(), pitchStrip.getY(), pitchStrip.getWidth(), pitchStrip.getHeight(),
                               corner, corner, false, false, true, false);
    g.setColour (juce::Colours::grey.withBrightness (0.3f));
    g.fillPath (lower);

    g.setColour (juce::Colours::lightgrey.withAlpha ((juce::uint8) 0x80));
    g.setFont (widgetFont (11.0f).withHorizontalScale (1.25f).withExtraKerningFactor (0.03f));
    drawRotatedCaption (g, "AMP", ampStrip.getCentre(), 40.0f);
    drawRotatedCaption (g, "PITCH", pitchStrip.getCentre(), 50.0f);
}
