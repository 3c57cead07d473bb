#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <climits>
#include <vector>

// The output level meter: a column of LEDs in 1 dB steps down to -9 dB and 3 dB steps below,
// with an instant attack, a fall of 0.33 per frame and the held peak written underneath (held
// for 16 frames, 64 when it clipped).
//
// The owner's frame timer runs the ballistics (advanceFrame); painting only draws what the
// last frame settled on, and draws without allocating: the gradient is kept as one colour per
// row and the readout as runs of its rasterised text, both made when they change.
class FlexibleMeter final : public juce::Component
{
public:
    static constexpr int ledHeight = 2;
    static constexpr int ledGap = 1;
    static constexpr int ledPitch = ledHeight + ledGap;
    static constexpr int textRowHeight = 14;
    static constexpr int ledMargin = 5;
    static constexpr int peakHoldFrames = 16;
    static constexpr int clipHoldFrames = 64;
    static constexpr float clipLevel = 0.999f;
    static constexpr float fallPerFrame = 0.33f;
    static constexpr float silence = 1.584893e-5f; // -96 dB

    FlexibleMeter();

    // The newest output level (linear gain); frames read it from the next one on.
    void setLevel (double linearGain) noexcept;

    // One frame: attack, peak hold, fall. Returns whether what the meter shows changed.
    bool advanceFrame();

    // Nothing left to show or to fall: frames change nothing until a level arrives.
    [[nodiscard]] bool isSettled() const noexcept;

    [[nodiscard]] int getLedCount() const noexcept { return ledCount; }
    [[nodiscard]] double getLedDecibels (int led) const { return ledDecibels[(size_t) led]; }
    [[nodiscard]] juce::Colour getLedColour (int led) const { return ledColours[(size_t) led]; }
    [[nodiscard]] juce::Rectangle<int> getLedBounds (int led) const
    {
        return { ledMargin, ledPitch * led, ledWidth, ledHeight };
    }
    [[nodiscard]] bool isLedLit (int led) const noexcept { return led >= firstLitLed; }
    [[nodiscard]] float getHeldPeak() const noexcept { return heldPeak; }
    [[nodiscard]] juce::String getPeakText() const;
    [[nodiscard]] juce::Colour getPeakColour() const noexcept;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    struct Run
    {
        int x, y, length;
        juce::Colour colour;
    };

    static constexpr int minusInfinity = INT_MIN;
    [[nodiscard]] static int tenthsOfDecibel (float gain) noexcept;
    [[nodiscard]] int firstLitFor (float level) const noexcept;
    bool updateReadout();
    void rasteriseReadout();

    double lastLevel = 0.0;
    std::vector<double> ledThresholds;
    std::vector<double> ledDecibels;
    std::vector<juce::Colour> ledColours;
    std::vector<juce::Colour> rowColours;
    int ledCount = 0;
    int ledWidth = 0;
    int textTop = 0;

    float displayedLevel = 0.0f;
    float heldPeak = 0.0f;
    int holdCounter = 0;
    int firstLitLed = 0;

    int readoutTenths = minusInfinity;
    bool readoutClipped = false;
    juce::Font readoutFont;
    std::vector<Run> readoutRuns;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FlexibleMeter)
};
