// Alert boxes, tooltips and progress bars.

#include "xmlgui/LookAndFeelVM.h"

namespace
{
// Whenever an icon is drawn, the text area loses this many pixels on its left, both for drawing
// the text and for checking where the logo may go.
constexpr int textIndentBesideIcon = 80;
// Tooltip text wraps at this width, so a tooltip box is at most 314 pixels wide once
// `getTooltipBounds` adds its padding.
constexpr float widestTooltip = 300.0f;

// A warning gets a triangle with its tip at the top centre; every other icon type gets a circle
// filling the square.
juce::Path iconShape (juce::MessageBoxIconType type, juce::Rectangle<int> square)
{
    juce::Path shape;
    const auto area = square.toFloat();
    if (type == juce::MessageBoxIconType::WarningIcon)
    {
        shape.addTriangle (area.getCentreX(), area.getY(), area.getRight(), area.getBottom(), area.getX(),
                           area.getBottom());
        // The returned path replaces the sharp triangle with one whose corners are rounded by 5
        // pixels.
        shape = shape.createPathWithRoundedCorners (5.0f);
    }
    else
    {
        shape.addEllipse (area);
    }
    return shape;
}
} // namespace

// The logo sits at full size in the alert's top-right corner, inside its outline. Where the
// icon or the lines of text beside it leave less room (a narrow alert, a long title), it
// shrinks until it fits beside them, down to half size; below that it stays away rather than
// cover the words or run out of the alert.
juce::Rectangle<float> LookAndFeelVM::getAlertLogoArea (juce::Rectangle<int> alertBounds,
                                                        juce::Rectangle<int> iconSquare,
                                                        juce::Rectangle<float> textArea,
                                                        const juce::TextLayout& textLayout) const
{
    // The scale runs 1.0, 0.95, …, 0.5, which is eleven tries. Each failed try shrinks the logo by
    // 5 percent of its full size.
    constexpr float margin = 6.0f, gap = 12.0f, smallest = 0.5f, step = 0.05f;
    const auto& logo = getResources().getLogo();
    // Without a logo the area is empty, and `drawAlertBoxFor` then draws no logo.
    if (! logo.isValid())
        return {};

    // Alert-local coordinates: the logo's right edge stays 6 pixels inside the alert's right edge.
    const auto right = (float) alertBounds.getWidth() - margin;
    // Repeatedly subtracting 0.05 can leave a value a little under 0.5. The 0.001 allowance still
    // lets the half-size try run.
    for (auto scale = 1.0f; scale >= smallest - 0.001f; scale -= step)
    {
        // The logo is anchored top-right. For example, a 100x40 logo at scale 0.5 in a 400-wide
        // alert gives x = 394 − 50 = 344, y = 6, size 50x20.
        const juce::Rectangle<float> area (right - (float) logo.getWidth() * scale, margin,
                                           (float) logo.getWidth() * scale, (float) logo.getHeight() * scale);
        // Too tall for the alert at this scale, so the next, smaller scale is tried.
        if (area.getBottom() > (float) alertBounds.getHeight() - margin)
            continue;

        // What lies beside the logo's rows: the icon and the lines of text that reach into them.
        auto taken = (float) iconSquare.getRight();
        // Starts from the icon's right edge: an icon of 130 starts at −13 and reaches 117.
        for (const auto& line : textLayout)
        {
            // Line bounds are relative to the layout, so adding the text area's top puts them in
            // alert coordinates. A line counts only if its rows overlap the logo's rows.
            const auto rows = line.getLineBoundsY() + textArea.getY();
            if (rows.getStart() < area.getBottom() && rows.getEnd() > area.getY())
                taken = juce::jmax (taken, textArea.getX() + line.getLineBoundsX().getEnd());
        }
        // Fits when the icon, and every overlapping line's right end, stays at least 12 pixels
        // left of the logo.
        if (taken + gap <= area.getX())
            return area;
    }
    // No scale from full down to half size leaves room.
    return {};
}

void LookAndFeelVM::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                  juce::TextLayout& textLayout)
{
    // More than two buttons, or any extra component, counts as crowded, which can make the icon
    // smaller.
    drawAlertBoxFor (g, alert.getLocalBounds(), alert.getAlertType(),
                     alert.containsAnyExtraComponents() || alert.getNumButtons() > 2, textArea, textLayout, alert);
}

void LookAndFeelVM::drawAlertBoxFor (juce::Graphics& g, juce::Rectangle<int> alertBounds, juce::MessageBoxIconType icon,
                                     bool crowded, const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout,
                                     const juce::Component& colours)
{
    g.fillAll (colours.findColour (juce::AlertWindow::backgroundColourId));

    // Examples: an alert 90 high gets an icon of 110, and one 200 high is capped at 130. If
    // crowded with a 40-high text area, the 110 drops to 90.
    int iconSize = juce::jmin (alertBounds.getHeight() + 20, 130);
    if (crowded)
        iconSize = juce::jmin (iconSize, textArea.getHeight() + 50);
    // The square is moved up and left by a tenth of its size (−13 for 130), so part of the icon is
    // clipped off at the alert's corner.
    const juce::Rectangle<int> iconSquare (-iconSize / 10, -iconSize / 10, iconSize, iconSize);

    int indent = 0;
    if (icon != juce::MessageBoxIconType::NoIcon)
    {
        const bool warning = icon == juce::MessageBoxIconType::WarningIcon;
        // Question and any other icon type besides warning and info both show "?".
        const auto character = warning ? "!" : (icon == juce::MessageBoxIconType::InfoIcon ? "i" : "?");

        // The character is cut out of the shape: even-odd filling of shape and glyph together.
        auto shape = iconShape (icon, iconSquare);
        juce::GlyphArrangement glyph;
        // One line, centred in the icon square, at 0.9 of the icon size.
        glyph.addFittedText (primaryFont (0.9f * (float) iconSize), character, (float) iconSquare.getX(),
                             (float) iconSquare.getY(), (float) iconSquare.getWidth(), (float) iconSquare.getHeight(),
                             juce::Justification::centred, 1);
        // Adds the glyph outlines to the icon shape, so a single fill draws both.
        glyph.createPath (shape);
        // Under even-odd filling, the glyph's inside is covered twice and stays unfilled, so the
        // character shows the background through the shape.
        shape.setUsingNonZeroWinding (false);

        // Translucent red for warnings and translucent grey otherwise; this alpha also sets the
        // opacity the context draws with.
        g.setColour (warning ? juce::Colour (0x55ff5555) : juce::Colour (0x33d3d3d3));
        g.fillPath (shape);

        indent = textIndentBesideIcon;
        // Uses the same trimmed text area that the text is drawn into, so the overlap test matches
        // the drawn lines.
        if (const auto logoArea =
                getAlertLogoArea (alertBounds, iconSquare, textArea.withTrimmedLeft (indent).toFloat(), textLayout);
            ! logoArea.isEmpty())
        {
            // Resets the opacity left by the icon's translucent colour, so the logo is drawn fully
            // opaque.
            g.setOpacity (1.0f);
            g.drawImage (getResources().getLogo(), logoArea);
        }
    }

    g.setColour (colours.findColour (juce::AlertWindow::textColourId));
    // The text is drawn after the icon, so it lies on top of the shape.
    textLayout.draw (g, textArea.withTrimmedLeft (indent).toFloat());

    g.setColour (colours.findColour (juce::AlertWindow::outlineColourId));
    // The outline is drawn last, over everything, at the alert's local origin.
    g.drawRect (alertBounds.withZeroOrigin());
}

// The height of the alert window's buttons, fixed at 20 pixels.
int LookAndFeelVM::getAlertWindowButtonHeight() { return 20; }

//=== tooltips =================================================================================
juce::TextLayout LookAndFeelVM::layoutTooltipText (const juce::String& text, juce::Colour colour) const
{
    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::left);
    attributed.setWordWrap (juce::AttributedString::byWord);
    attributed.append (text, defaultFont (12.0f), colour);

    juce::TextLayout layout;
    // Wraps by word at 300 pixels; the layout's width is then the widest line, which may be
    // narrower.
    layout.createLayout (attributed, widestTooltip);
    return layout;
}

juce::Rectangle<int> LookAndFeelVM::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                      juce::Rectangle<int> parentArea)
{
    // The colour does not affect the size, so black serves only for measuring.
    const auto layout = layoutTooltipText (tipText, juce::Colours::black);
    // Adds 14 pixels of width and 6 of height around the text; the `int` cast drops any fraction.
    const auto w = (int) (layout.getWidth() + 14.0f);
    const auto h = (int) (layout.getHeight() + 6.0f);

    // A pointer right of the parent's centre puts the tip to its left (w + 12 away), otherwise 24
    // to its right. For example, with the pointer at x 700 in a 0–1000 parent and w 114, the tip
    // starts at x = 574. The y position works the same way.
    const auto x = screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24;
    const auto y = screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6;
    // Moves the box, shrinking it if needed, so that it lies wholly inside the parent area.
    return juce::Rectangle<int> (x, y, w, h).constrainedWithin (parentArea);
}

void LookAndFeelVM::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    // A translucent black ground.
    g.fillAll (juce::Colour (0xcc000000));
    // The text sits 2 pixels in from each edge. `jmax` stops a size under 4 pixels from giving a
    // negative area.
    layoutTooltipText (text, juce::Colour (0xffd3d3d3))
        .draw (g, juce::Rectangle<int> (2, 2, juce::jmax (0, width - 4), juce::jmax (0, height - 4)).toFloat());
}

//=== progress bars ============================================================================
void LookAndFeelVM::drawProgressBar (juce::Graphics& g, juce::ProgressBar& bar, int width, int height, double progress,
                                     const juce::String& textToShow)
{
    g.fillAll (bar.findColour (juce::ProgressBar::backgroundColourId));
    g.setColour (bar.findColour (juce::ProgressBar::foregroundColourId));
    // The bar and the stripes keep a 1-pixel margin of background colour.
    const auto inside = juce::Rectangle<float> ((float) width, (float) height).reduced (1.0f);
    // A value from 0 up to, but not including, 1 fills that share of the width. Negative values,
    // 1.0 and above all draw the moving stripes instead.
    if (progress >= 0.0 && progress < 1.0)
    {
        g.fillRect (inside.withWidth (inside.getWidth() * (float) progress));
    }
    else
    {
        // No known progress: stripes that move along while the bar is repainted.
        const auto stripe = (float) height * 2.0f;
        // Moves one pixel every 15 ms and wraps every stripe width. For example, a height of 10
        // gives a stripe width of 20 and an offset of 0 to 19. `jmax` keeps a zero height from
        // becoming a modulo by zero.
        const auto offset =
            (float) (juce::Time::getMillisecondCounter() / 15 % (juce::uint32) juce::jmax (1.0f, stripe));
        juce::Path stripes;
        // Each quad leans, with its top to the right of its bottom. Starting at −offset and
        // running past the width plus a stripe leaves no uncovered gap at either end.
        for (auto x = -offset; x < (float) width + stripe; x += stripe)
            stripes.addQuadrilateral (x, 0.0f, x + stripe * 0.5f, 0.0f, x, (float) height, x - stripe * 0.5f,
                                      (float) height);
        // The clip is saved and restored so the stripes stay inside the margin while the text
        // below can use the full bar.
        g.saveState();
        g.reduceClipRegion (inside.toNearestInt());
        g.fillPath (stripes);
        g.restoreState();
    }

    // The text is white at 0.6 of the bar height, centred over the whole bar, bar and ground
    // alike.
    if (textToShow.isNotEmpty())
    {
        g.setColour (juce::Colours::white);
        g.setFont (primaryFont ((float) height * 0.6f));
        g.drawText (textToShow, 0, 0, width, height, juce::Justification::centred, false);
    }
}
