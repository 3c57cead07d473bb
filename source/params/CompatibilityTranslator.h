#pragma once

// The ranges a compatibility mode rewrites, as the preset translator reaches them in the
// processor store.
class ParameterRanges
{
public:
    virtual ~ParameterRanges() = default;

    [[nodiscard]] virtual int getNumBuiltParameters() const noexcept = 0;
    virtual void setMinimum (int parameterNumber, float value) noexcept = 0;
    virtual void setMaximum (int parameterNumber, float value) noexcept = 0;
    virtual void setSkew (int parameterNumber, float value) noexcept = 0;
};

// What the processor store asks of the preset translator when a state names its
// compatibility mode. The translator belongs to the presets, a layer above the store.
class CompatibilityTranslator
{
public:
    static constexpr int latestCompatibilityMode = 2;

    virtual ~CompatibilityTranslator() = default;

    [[nodiscard]] virtual int getLatestCompatibilityMode() = 0;
    // Writes the ranges of `mode`; any other mode than 1 or 2 changes nothing.
    virtual void applyCompatibilityMode (int mode, ParameterRanges& ranges) = 0;
};
