#pragma once

#include "xmlgui/SliderVM.h"

#include <memory>

class KnobLaf;

// What a knob's look and feel draws it with.
struct KnobLook
{
    float margin = 0.0f;           // pixels kept clear round the scale
    float pointerThickness = 1.5f; // in drawing units (a thirtieth of the knob)
    float shadowOffset = 0.14f;    // of the shadow's reach
    float capSize = 0.75f;         // of the body
    bool gearOutline = false;      // a toothed rim instead of a round one
    bool valueDotHighlight = true; // end dots lit in the ring colour
    juce::Colour body = juce::Colour (0xff808080).withBrightness (0.2f);
    juce::Colour dot{ 0xffd3d3d3 };
    bool shadow = true;
    float shadowScale = 1.2f;
};

// A round knob (or, as a compact field, a bar slider) that owns the look and feel it is drawn
// with, so that each knob keeps its own cached drawing.
class Knob final : public SliderVM
{
public:
    Knob();
    ~Knob() override;

    KnobLook look;

    [[nodiscard]] KnobLaf& getKnobLaf() const noexcept { return *laf; }

private:
    std::unique_ptr<KnobLaf> laf;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Knob)
};
