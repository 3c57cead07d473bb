// Alert boxes and tooltips.

#include "xmlgui/LookAndFeelVM.h"

namespace
{
constexpr int textIndentBesideIcon = 80;
constexpr float widestTooltip = 300.0f;

juce::Path iconShape (juce::MessageBoxIconType type, juce::Rectangle<int> square)
{
    juce::Path shape;
    const auto area = square.toFloat();
    if (type == juce::MessageBoxIconType::WarningIcon)
    {
        shape.addTriangle (area.getCentreX(), area.getY(), area.getRight(), area.getBottom(), area.getX(),
                           area.getBottom());
        shape = shape.createPathWithRoundedCorners (5.0f);
    }
    else
    {
        shape.addEllipse (area);
    }
    return shape;
}
} // namespace

// The logo sits at full size in the alert's top-right corner. In a narrow alert whose first
// lines reach under it (a text prompt's title), it shrinks to the room beside them, down to
// half size, and below that it stays away rather than cover the words.
void LookAndFeelVM::drawLogoBesideText (juce::Graphics& g, juce::Rectangle<int> alertBounds,
                                        juce::Rectangle<float> textArea, const juce::TextLayout& textLayout)
{
    constexpr float gap = 6.0f;
    const auto& logo = getResources().getLogo();
    if (! logo.isValid())
        return;

    float textRight = 0.0f;
    for (const auto& line : textLayout)
        if (textArea.getY() + line.getLineBoundsY().getStart() < (float) logo.getHeight())
            textRight = juce::jmax (textRight, textArea.getX() + line.getLineBoundsX().getEnd());

    const auto room = (float) alertBounds.getWidth() - textRight - gap;
    const auto scale = juce::jmin (1.0f, room / (float) logo.getWidth());
    if (scale < 0.5f)
        return;

    const auto width = (float) logo.getWidth() * scale;
    g.setOpacity (1.0f);
    g.drawImage (logo, { (float) alertBounds.getWidth() - width, 0.0f, width, (float) logo.getHeight() * scale });
}

void LookAndFeelVM::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                  juce::TextLayout& textLayout)
{
    drawAlertBoxFor (g, alert.getLocalBounds(), alert.getAlertType(),
                     alert.containsAnyExtraComponents() || alert.getNumButtons() > 2, textArea, textLayout, alert);
}

void LookAndFeelVM::drawAlertBoxFor (juce::Graphics& g, juce::Rectangle<int> alertBounds, juce::MessageBoxIconType icon,
                                     bool crowded, const juce::Rectangle<int>& textArea, juce::TextLayout& textLayout,
                                     const juce::Component& colours)
{
    g.fillAll (colours.findColour (juce::AlertWindow::backgroundColourId));

    int iconSize = juce::jmin (alertBounds.getHeight() + 20, 130);
    if (crowded)
        iconSize = juce::jmin (iconSize, textArea.getHeight() + 50);
    const juce::Rectangle<int> iconSquare (-iconSize / 10, -iconSize / 10, iconSize, iconSize);

    int indent = 0;
    if (icon != juce::MessageBoxIconType::NoIcon)
    {
        const bool warning = icon == juce::MessageBoxIconType::WarningIcon;
        const auto character = warning ? "!" : (icon == juce::MessageBoxIconType::InfoIcon ? "i" : "?");

        // The character is cut out of the shape: even-odd filling of shape and glyph together.
        auto shape = iconShape (icon, iconSquare);
        juce::GlyphArrangement glyph;
        glyph.addFittedText (primaryFont (0.9f * (float) iconSize), character, (float) iconSquare.getX(),
                             (float) iconSquare.getY(), (float) iconSquare.getWidth(), (float) iconSquare.getHeight(),
                             juce::Justification::centred, 1);
        glyph.createPath (shape);
        shape.setUsingNonZeroWinding (false);

        g.setColour (warning ? juce::Colour (0x55ff5555) : juce::Colour (0x33d3d3d3));
        g.fillPath (shape);

        indent = textIndentBesideIcon;
        drawLogoBesideText (g, alertBounds, textArea.withTrimmedLeft (indent).toFloat(), textLayout);
    }

    g.setColour (colours.findColour (juce::AlertWindow::textColourId));
    textLayout.draw (g, textArea.withTrimmedLeft (indent).toFloat());

    g.setColour (colours.findColour (juce::AlertWindow::outlineColourId));
    g.drawRect (alertBounds.withZeroOrigin());
}

int LookAndFeelVM::getAlertWindowButtonHeight() { return 20; }

//=== tooltips =================================================================================
juce::TextLayout LookAndFeelVM::layoutTooltipText (const juce::String& text, juce::Colour colour) const
{
    juce::AttributedString attributed;
    attributed.setJustification (juce::Justification::left);
    attributed.setWordWrap (juce::AttributedString::byWord);
    attributed.append (text, defaultFont (12.0f), colour);

    juce::TextLayout layout;
    layout.createLayout (attributed, widestTooltip);
    return layout;
}

juce::Rectangle<int> LookAndFeelVM::getTooltipBounds (const juce::String& tipText, juce::Point<int> screenPos,
                                                      juce::Rectangle<int> parentArea)
{
    const auto layout = layoutTooltipText (tipText, juce::Colours::black);
    const auto w = (int) (layout.getWidth() + 14.0f);
    const auto h = (int) (layout.getHeight() + 6.0f);

    const auto x = screenPos.x > parentArea.getCentreX() ? screenPos.x - (w + 12) : screenPos.x + 24;
    const auto y = screenPos.y > parentArea.getCentreY() ? screenPos.y - (h + 6) : screenPos.y + 6;
    return juce::Rectangle<int> (x, y, w, h).constrainedWithin (parentArea);
}

void LookAndFeelVM::drawTooltip (juce::Graphics& g, const juce::String& text, int width, int height)
{
    g.fillAll (juce::Colour (0xcc000000));
    layoutTooltipText (text, juce::Colour (0xffd3d3d3))
        .draw (g, juce::Rectangle<int> (2, 2, juce::jmax (0, width - 4), juce::jmax (0, height - 4)).toFloat());
}
