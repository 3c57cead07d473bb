#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A small bevelled button showing one glyph. The glyph number indexes the typeface's glyphs
// (not characters), so that symbol glyphs without a character code can be shown.
class IconButton final : public juce::Button
{
public:
    IconButton (int glyphNumber, float glyphOffsetX, juce::Typeface::Ptr typeface);

    [[nodiscard]] int getGlyph() const noexcept { return glyph; }
    [[nodiscard]] float getGlyphOffset() const noexcept { return glyphOffset; }

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    int glyph;
    float glyphOffset;
    juce::Typeface::Ptr iconTypeface;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (IconButton)
};
