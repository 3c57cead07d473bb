#pragma once

#include "xmlgui/LookAndFeelVM.h"

struct KnobLook;

// Draws one knob: a scale of 21 marks, the value arc in the knob's ring colour, a shaded body
// with its cap, pointer and highlight, over a soft drop shadow. Everything that depends only
// on the knob's size is built once and kept until the size changes, so a repaint only strokes
// the arc and the pointer.
class KnobLaf final : public LookAndFeelVM
{
public:
    KnobLaf();
    ~KnobLaf() override;

    static constexpr int markCount = 21;
    static constexpr juce::uint32 pointerColour = 0xffd3d3d3;

    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // A compact field's value sits inside its bevel, so the bevel stays visible round it.
    juce::Slider::SliderLayout getSliderLayout (juce::Slider&) override;

    // How many times the cached drawing was built (it should be once per size).
    [[nodiscard]] int getGeometryBuildCount() const noexcept { return geometryBuilds; }

private:
    struct Geometry;
    const Geometry& geometryFor (juce::Rectangle<int> area, float pixelScale, float startAngle, float endAngle,
                                 bool midpoint, const KnobLook& look);

    std::unique_ptr<Geometry> geometry;
    int geometryBuilds = 0;
};
