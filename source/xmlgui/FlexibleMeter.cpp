/*
 * setLevel only stores the newest level. Each advanceFrame turns it into the displayed level, the
 * lit LEDs and the held peak, and re-rasterises the readout only when its tenth-of-a-decibel value
 * or its clip state changes. resized builds the per-LED thresholds and colours and the per-row
 * gradient that advanceFrame and paint index, so a meter has no LEDs until it has been sized.
 * paint replays those tables and does no further computation.
 */
#include "xmlgui/FlexibleMeter.h"

#include "xmlgui/LookAndFeelVM.h"

#include <cmath>

namespace
{
const juce::Colour baseColour{ 0xff201010 };
const juce::Colour ledYellow{ 0xffffff00 };
const juce::Colour ledRed{ 0xffff0000 };
const juce::Colour readoutGrey{ 0xffd3d3d3 };
const juce::Colour readoutRed{ 0xffff0000 };
constexpr float readoutFontOffset = -5.0f; // 9 points
constexpr float readoutMinimumSqueeze = 0.7f;
} // namespace

FlexibleMeter::FlexibleMeter()
{
    setInterceptsMouseClicks (false, false);
    setOpaque (true);
}

void FlexibleMeter::setLevel (double linearGain) noexcept
{
    // Anything that is not a positive number reads as silence.
    lastLevel = linearGain > 0.0 && std::isfinite (linearGain) ? linearGain : 0.0;
}

bool FlexibleMeter::isSettled() const noexcept
{
    // All three must be at rest: a pending level, a level still falling, or a peak still held
    // would each change a later frame.
    return lastLevel < silence && displayedLevel == 0.0f && heldPeak == 0.0f;
}

int FlexibleMeter::firstLitFor (float level) const noexcept
{
    // Thresholds fall from the top LED down: the lit LEDs are a run to the bottom.
    int led = 0;
    // Example: with thresholds 1.0, 0.891, 0.794 and so on, a level of 0.85 passes LEDs 0 and 1
    // and stops at 2, so LEDs 2 to the bottom light. A level of 0 passes every LED, giving
    // ledCount, and none light.
    while (led < ledCount && (double) level < ledThresholds[(size_t) led])
        ++led;
    return led;
}

int FlexibleMeter::tenthsOfDecibel (float gain) noexcept
{
    // The negated test also sends NaN to minus infinity.
    if (! (gain > 0.0f))
        return minusInfinity;
    // Example: a gain of 0.5 is -6.02 dB, which gives -60 tenths and reads "-6.0".
    return (int) std::lround (20.0 * std::log10 ((double) gain) * 10.0);
}

juce::String FlexibleMeter::getPeakText() const
{
    if (readoutTenths == minusInfinity)
        return "-inf";
    return juce::String (readoutTenths / 10.0, 1);
}

juce::Colour FlexibleMeter::getPeakColour() const noexcept { return readoutClipped ? readoutRed : readoutGrey; }

bool FlexibleMeter::advanceFrame()
{
    // The attack is instant: a higher level replaces the displayed one at once, while a lower one
    // is left to the fall below.
    if (lastLevel > (double) displayedLevel)
        displayedLevel = (float) lastLevel;

    const auto lit = firstLitFor (displayedLevel);
    auto changed = lit != firstLitLed;
    firstLitLed = lit;

    --holdCounter;
    // The held peak stays while the displayed level is below it and the counter, set to 16 or 64
    // above clipLevel, has not yet come down to 1. A displayed level that reaches the peak again
    // renews it. The counter starts at 0, so the first frame always takes a peak.
    if (! (displayedLevel < heldPeak && holdCounter > 1))
    {
        heldPeak = displayedLevel;
        holdCounter = heldPeak > clipLevel ? clipHoldFrames : peakHoldFrames;
    }
    // updateReadout is called first so that short-circuiting never skips it when the LEDs have
    // already changed.
    changed = updateReadout() || changed;

    // The fall comes after the LEDs and peak are settled, so this frame shows the level before it
    // falls. Example: 1.0 shows, then 0.33 next frame, then 0.1089.
    displayedLevel *= fallPerFrame;
    if (displayedLevel < silence)
        displayedLevel = 0.0f;

    return changed;
}

bool FlexibleMeter::updateReadout()
{
    const auto tenths = tenthsOfDecibel (heldPeak);
    const auto clipped = heldPeak > clipLevel;
    if (tenths == readoutTenths && clipped == readoutClipped)
        return false;

    readoutTenths = tenths;
    readoutClipped = clipped;
    rasteriseReadout();
    return true;
}

void FlexibleMeter::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // Example: a height of 200 puts the text at 186 and leaves room for 186 / 3 = 62 LEDs.
    textTop = h - textRowHeight;
    ledWidth = w - 2 * ledMargin;
    ledCount = std::max (0, textTop / ledPitch);

    ledDecibels.assign ((size_t) ledCount, 0.0);
    ledThresholds.assign ((size_t) ledCount, 1.0);
    ledColours.assign ((size_t) ledCount, ledRed);
    // The steps give 0, -1, …, -8, then -9 (since -8 still takes a 1 dB step), then -12, -15 and
    // so on. LED 0 stays red, and the yellow ones are brighter down to -9 dB.
    double decibels = 0.0;
    for (int led = 0; led < ledCount; ++led)
    {
        ledDecibels[(size_t) led] = decibels;
        ledThresholds[(size_t) led] = std::pow (10.0, decibels / 20.0);
        if (led > 0)
            ledColours[(size_t) led] = ledYellow.withBrightness (decibels >= -9.0 ? 0.9f : 0.6f);
        decibels -= decibels >= -8.0 ? 1.0 : 3.0;
    }
    // The thresholds have just been replaced, so which LEDs are lit must be worked out again.
    firstLitLed = firstLitFor (displayedLevel);

    const auto top = baseColour.withMultipliedBrightness (1.2f).withMultipliedSaturation (0.3f);
    // std::max keeps the gradient from having zero length when the height is 0. Each row takes the
    // colour at its centre.
    const juce::ColourGradient gradient (top, 0.0f, 0.0f, baseColour, 0.0f, (float) std::max (1, h), false);
    rowColours.resize ((size_t) std::max (0, h));
    for (int y = 0; y < h; ++y)
        rowColours[(size_t) y] = gradient.getColourAtPosition (((double) y + 0.5) / (double) h);

    // The mask is as wide as the component, so a new size needs a new rasterisation.
    readoutFont = LookAndFeelVM::getOffsetFont (readoutFontOffset);
    rasteriseReadout();
}

void FlexibleMeter::rasteriseReadout()
{
    readoutRuns.clear();
    const auto w = getWidth();
    if (w <= 0)
        return;

    // The framework draws the text once into a coverage mask; frames replay it as runs of
    // one-pixel-high rectangles, which the renderer fills without allocating.
    juce::Image mask (juce::Image::SingleChannel, w, textRowHeight, true);
    {
        juce::Graphics g (mask);
        g.setColour (juce::Colours::white);
        g.setFont (readoutFont);
        g.drawFittedText (getPeakText(), 0, 0, w, textRowHeight, juce::Justification::centred, 1,
                          readoutMinimumSqueeze);
    }

    const auto colour = getPeakColour();
    const juce::Image::BitmapData pixels (mask, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < textRowHeight; ++y)
    {
        // Neighbouring pixels in a row with equal coverage merge into one run, and runs with no
        // coverage are dropped. Each run's colour carries the coverage as alpha.
        for (int x = 0; x < w;)
        {
            const auto alpha = pixels.getPixelColour (x, y).getAlpha();
            int end = x + 1;
            while (end < w && pixels.getPixelColour (end, y).getAlpha() == alpha)
                ++end;
            if (alpha > 0)
                readoutRuns.push_back ({ x, y, end - x, colour.withMultipliedAlpha ((float) alpha / 255.0f) });
            x = end;
        }
    }
}

void FlexibleMeter::paint (juce::Graphics& g)
{
    const auto w = getWidth();
    const auto h = getHeight();

    // The bound guards against a paint whose height no longer matches the rows made by the last
    // resized.
    for (int y = 0; y < std::min (h, (int) rowColours.size()); ++y)
    {
        g.setColour (rowColours[(size_t) y]);
        g.fillRect (0, y, w, 1);
    }

    // Dark top and left edges and light bottom and right edges make the meter look sunk into the
    // panel.
    g.setColour (juce::Colours::black.withAlpha ((juce::uint8) 0x99));
    g.fillRect (0, 0, w, 1);
    g.fillRect (0, 0, 1, h);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x33));
    g.fillRect (0, h - 1, w, 1);
    g.fillRect (w - 1, 0, 1, h);

    // Only lit LEDs are filled; unlit ones leave the gradient showing.
    for (int led = firstLitLed; led < ledCount; ++led)
    {
        g.setColour (ledColours[(size_t) led]);
        g.fillRect (getLedBounds (led));
    }

    // The runs are in logical pixels, which match physical pixels only at a scale of exactly 1.
    if (g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f)
    {
        for (const auto& run : readoutRuns)
        {
            g.setColour (run.colour);
            g.fillRect (run.x, textTop + run.y, run.length, 1);
        }
    }
    else
    {
        // Zoomed, the mask would be too coarse: the text is drawn at the zoomed size instead.
        g.setColour (getPeakColour());
        g.setFont (readoutFont);
        g.drawFittedText (getPeakText(), 0, textTop, w, textRowHeight, juce::Justification::centred, 1,
                          readoutMinimumSqueeze);
    }
}
