#pragma once

#include <cstddef>

// The fade that ends every kick: its gain starts at 1 and is multiplied by a factor each
// sample while it is above 0.001, then stays where it got to. In single precision that is
// always the same sequence of gains, so a kick reads them from a table by the number of
// samples it has faded for, bit for bit the products of the multiplications.
namespace KickFade
{
inline constexpr float factor = 0.9986f;
inline constexpr float floor = 0.001f;

// Gains after 0, 1, 2, ... samples of fading; the last one is the first not above the floor.
// Built on first use; voices ask for it when they are made, off the audio thread.
[[nodiscard]] const float* gains() noexcept;
[[nodiscard]] int lastStep() noexcept;
} // namespace KickFade
