/*
 * Paints a toggle button as a translucent dark square with a one-pixel black frame and a bevel lit
 * from the top left, then fills one glyph outline from the given typeface over it. The constructor
 * only stores the glyph number, its horizontal offset and the typeface, and makes each click flip
 * the toggle state. Painting reads just the size, so the highlighted and pressed flags change
 * nothing in how the button looks.
 */
#include "xmlgui/IconButton.h"

namespace
{
const juce::Colour glyphGrey (0xffa0a0a0);
constexpr float glyphScale = 1.6f;
constexpr float baselineAboveBottom = 2.0f;
} // namespace

IconButton::IconButton (int glyphNumber, float glyphOffsetX, juce::Typeface::Ptr typeface)
    : juce::Button ({})
    , glyph (glyphNumber)
    , glyphOffset (glyphOffsetX)
    , iconTypeface (std::move (typeface))
{
    // A click flips the button's toggle state, so owners read on or off from getToggleState rather
    // than keeping their own flag.
    setClickingTogglesState (true);
}

void IconButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();

    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x4c));
    g.fillRect (getLocalBounds());
    g.setColour (juce::Colours::black);
    g.drawRect (getLocalBounds(), 1);

    // A raised bevel: light from the top left.
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x66));
    // The top and left edges get the light one-pixel lines, and the right and bottom edges get the
    // dark ones.
    g.fillRect (0.0f, 0.0f, w, 1.0f);
    g.fillRect (0.0f, 0.0f, 1.0f, h);
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x99));
    g.fillRect (w - 1.0f, 0.0f, 1.0f, h);
    g.fillRect (0.0f, h - 1.0f, w, 1.0f);

    // With no typeface the button is just the bevelled square.
    if (iconTypeface == nullptr)
        return;

    // Outlines come in units of the font height.
    juce::Path outline;
    // A glyph number the typeface lacks, or a blank glyph, leaves the button without an icon
    // instead of drawing something wrong.
    if (! iconTypeface->getOutlineForGlyph (glyph, outline) || outline.isEmpty())
        return;
    // The glyph is scaled to 1.6 times the button height. For a 20-pixel button that is 32 pixels
    // per font unit, with the outline's origin placed at x = glyphOffset + 1 and y = 18.
    const auto glyphHeight = glyphScale * h;
    g.setColour (glyphGrey);
    g.fillPath (outline,
                juce::AffineTransform::scale (glyphHeight).translated (glyphOffset + 1.0f, h - baselineAboveBottom));
}
