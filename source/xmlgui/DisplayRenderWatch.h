#pragma once

#include "params/ParameterNumbers.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>
#include <optional>

class KickEngine;
class ProcessorParameterStore;

// Tells the waveform display whether the kick it would render differs from the one it drew:
// every parameter value, the compatibility mode and the display's own attack samples. Reading
// them costs a few loads, so an unchanged kick is never rendered again.
class DisplayRenderWatch final
{
public:
    // Either may be null (a display without a processor): what is missing never changes.
    DisplayRenderWatch (const ProcessorParameterStore* parameters, KickEngine* engine) noexcept;

    // Takes over display samples the loader has finished (and lets it start on changed
    // ones), then compares everything a display render reads with what the last one read.
    [[nodiscard]] bool hasChanged();

    // Records what the render that just ran read.
    void rendered();

private:
    struct Inputs
    {
        std::array<std::uint32_t, Param::count> valueBits{};
        int compatibilityMode = 0;
        std::array<const float*, 2> samples{};
        std::array<juce::int64, 2> sampleLengths{};

        bool operator== (const Inputs&) const = default;
    };

    [[nodiscard]] Inputs read() const;

    const ProcessorParameterStore* parameters;
    KickEngine* engine;
    std::optional<Inputs> lastRendered;
};
