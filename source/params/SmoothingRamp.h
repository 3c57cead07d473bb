#pragma once

#include <cmath>
#include <cstdint>

// Linear per-block glide of one parameter for the live voices. Within a host block of n
// samples the value at sample k is c + k * (v - c) / n, where c is where the previous block
// ended and v the parameter's value when the ramp is first read in this block; both live
// voices share the result. Touched only by the audio thread (and by prepareToPlay).
class SmoothingRamp
{
public:
    // One block of the glide, as plain values that a reader may copy and keep for the block.
    struct Segment
    {
        float start = 0.0f;
        float step = 0.0f;
        float end = 0.0f;
        int blockSize = 0;

        [[nodiscard]] float at (int sampleIndex) const noexcept
        {
            const auto value = start + (float) sampleIndex * step;
            if (std::isfinite (value))
                return value;
            // Between two far-apart stored values (-3e38 to 3e38) the difference overflows a float.
            return (float) (start + sampleIndex * (((double) end - (double) start) / blockSize));
        }
    };

    void snapTo (float value) noexcept
    {
        start = end = value;
        step = 0.0f;
    }

    // This block's segment, prepared from currentValue if the block has not read it yet.
    [[nodiscard]] Segment segmentFor (float currentValue, int blockSize, std::uint64_t block) noexcept
    {
        if (preparedBlock != block)
        {
            preparedBlock = block;
            start = end;
            end = currentValue;
            step = blockSize > 0 ? (end - start) / (float) blockSize : 0.0f;
        }
        return { start, step, end, blockSize };
    }

    [[nodiscard]] float valueAt (int sampleIndex, float currentValue, int blockSize, std::uint64_t block) noexcept
    {
        return segmentFor (currentValue, blockSize, block).at (sampleIndex);
    }

    [[nodiscard]] float getEndValue() const noexcept { return end; }

private:
    float start = 0.0f;
    float end = 0.0f;
    float step = 0.0f;
    std::uint64_t preparedBlock = 0;
};
