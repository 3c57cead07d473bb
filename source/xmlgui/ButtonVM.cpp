/*
 * Draws and drives the lamp switch: a grey body with squared corners chosen by `corners`, a
 * caption shifted right past the lamp, and a round lamp that follows the toggle state.
 * configureFromElement reads the colour, warning and width children and sets the final size. A
 * warning switch runs a repeating timer that flips blinkPhase, and getLampFill turns a lit lamp
 * black in one of the two phases. While the switch is on, the lamp therefore alternates between
 * its colour and black.
 */
#include "xmlgui/ButtonVM.h"

#include "xmlgui/WidgetFont.h"

#include <cmath>
#include <optional>

namespace
{
const juce::Colour bodyGrey (0xff707070);
const juce::Colour lampOff (0xff202020);
const juce::Colour lampOffOutline (0x80707070);
const juce::Colour captionDisabled (0xff202020);
constexpr float cornerRadius = 4.0f;
constexpr float lampOutline = 1.5f;
// Left edge of the caption's area when a lamp is shown, leaving the lamp at the left clear.
constexpr float captionLeftWithLamp = 12.0f;
} // namespace

ButtonVM::ButtonVM()
{
    // Each click flips the toggle state, which lights or darkens the lamp.
    setClickingTogglesState (true);
    // A provisional height; configureFromElement sets the final size with `height` (13).
    setSize (getWidth(), 15);
}

void ButtonVM::configureFromElement (const juce::XmlElement& element)
{
    std::optional<int> captionWidth;
    for (const auto* child : element.getChildIterator())
    {
        const auto& tag = child->getTagName();
        if (tag.equalsIgnoreCase ("colour"))
        {
            // An unknown colour name falls back to yellow, the same as the default lamp colour.
            lampColour = juce::Colours::findColourForName (child->getAllSubText().trim(), juce::Colour (0xffffff00));
        }
        else if (tag.equalsIgnoreCase ("warning"))
        {
            // The timer keeps running whether the switch is on or off; timerCallback repaints only
            // while it is on.
            warning = true;
            blinkPhase = true;
            startTimer (blinkIntervalMs);
        }
        else if (tag.equalsIgnoreCase ("size") && child->hasAttribute ("width"))
        {
            // If several size elements carry a width, the last one wins.
            captionWidth = child->getIntAttribute ("width");
        }
    }

    // Without a width the caption sizes the switch; the 6 pixels are the caption's own side
    // bearings, which the lamp margin already provides.
    const auto width =
        captionWidth.value_or ((int) std::ceil (widgetFont (14.0f).getStringWidthFloat (getButtonText())) - 6);

    fontHeight = 9.0f;
    lampArea = { 3.0f, 3.0f, 7.0f, 7.0f };
    // For example, a caption measuring 40.2 pixels gives ceil 41 minus 6 = 35, plus 24 extra, so
    // the switch is 59 wide and 13 high.
    setSize (width + extraWidth, height);
    // Without the lamp, the caption is centred across the whole width in paintButton.
    showLamp = element.getBoolAttribute ("showlamp", true);
}

juce::Colour ButtonVM::getLampFill() const
{
    // An off lamp keeps the dark fill in either blink phase.
    if (! getToggleState())
        return lampOff;
    if (warning && blinkPhase)
        return juce::Colours::black;
    return lampColour;
}

void ButtonVM::timerCallback()
{
    blinkPhase = ! blinkPhase;
    // An unlit lamp looks the same in both phases: nothing to redraw.
    if (getToggleState())
        repaint();
}

juce::Path ButtonVM::bodyShape() const
{
    const auto area = getLocalBounds().toFloat();
    // The flags passed below are top-left, top-right, bottom-left and bottom-right, so the
    // top-left corner is never rounded.
    const bool topRight = corners == Corners::standard;
    const bool bottomLeft = corners != Corners::rightTop;
    const bool bottomRight = corners == Corners::rightTop;

    juce::Path path;
    path.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), cornerRadius, cornerRadius,
                              false, topRight, bottomLeft, bottomRight);
    return path;
}

void ButtonVM::paintButton (juce::Graphics& g, bool, bool)
{
    g.setColour (bodyGrey);
    g.fillPath (bodyShape());

    const auto captionLeft = showLamp ? captionLeftWithLamp : 0.0f;
    g.setColour (isEnabled() ? juce::Colours::black : captionDisabled);
    g.setFont (widgetFont (fontHeight));
    g.drawText (getButtonText(),
                juce::Rectangle<float> (captionLeft, 0.0f, (float) getWidth() - captionLeft, (float) getHeight()),
                juce::Justification::centred, false);

    if (! showLamp)
        return;

    const auto fill = getLampFill();
    g.setColour (fill);
    g.fillEllipse (lampArea);
    // A warning lamp in its black phase gets the unlit outline, so for that half-second the whole
    // lamp looks off.
    const bool lit = getToggleState() && fill != juce::Colours::black;
    g.setColour (lit ? lampColour.withMultipliedBrightness (0.5f) : lampOffOutline);
    g.drawEllipse (lampArea, lampOutline);
}
