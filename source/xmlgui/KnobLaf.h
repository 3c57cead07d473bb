#pragma once

#include "xmlgui/LookAndFeelVM.h"

#include <memory>

struct KnobLook;

// Draws one knob: a scale of 21 marks, the value arc in the knob's ring colour, a shaded body
// with its cap, pointer and highlight, over a soft drop shadow. Everything that depends only
// on the knob's size and look is built once, shared by the knobs alike and kept until the size
// changes, so a repaint only strokes the arc and the pointer.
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

    // How many times this knob needed its cached drawing anew, built or shared from a knob
    // alike (it should be once per size).
    [[nodiscard]] int getGeometryBuildCount() const noexcept { return geometryBuilds; }

    // How many drawings all the knobs of the process have built: once per size and look.
    [[nodiscard]] static int getGeometriesBuiltInProcess() noexcept;

    // A knob's cached drawing and what it was built for.
    struct Geometry;
    struct GeometryKey;

private:
    const Geometry& geometryFor (juce::Rectangle<int> area, float pixelScale, float startAngle, float endAngle,
                                 bool midpoint, const KnobLook& look);
    [[nodiscard]] static std::shared_ptr<const Geometry> buildGeometry (juce::Rectangle<int> area, float pixelScale,
                                                                        float startAngle, float endAngle, bool midpoint,
                                                                        const KnobLook& look);

    std::shared_ptr<const Geometry> geometry;
    std::unique_ptr<GeometryKey> geometryKey;
    int geometryBuilds = 0;
};
