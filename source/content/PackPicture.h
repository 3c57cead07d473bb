#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

// Pictures that come from outside (a pack's picture, a dropped file) are decoded only when
// their headers state a sensible size: a few bytes of PNG can claim a picture of gigabytes.
namespace PackPicture
{
inline constexpr int maximumSide = 8192;
inline constexpr juce::int64 maximumFileBytes = juce::int64 (32) << 20;

// The width and height a PNG, GIF or JPEG header states, or none.
[[nodiscard]] std::optional<juce::Point<int>> statedSize (const void* data, size_t size);

// A null image when the file is missing, too large, states too large a picture or cannot be
// decoded.
[[nodiscard]] juce::Image load (const juce::File& file);
[[nodiscard]] juce::Image load (const void* data, size_t size);
} // namespace PackPicture
