#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

// out[0] = start and out[k + 1] = out[k] + step, rounded after every addition, for k < n:
// bit for bit the values a loop that adds step n times goes through, without waiting for
// each addition. While the sum stays inside one binade [2^e, 2^(e+1)), far enough from zero,
// every addition rounds the same way (unless step falls exactly half-way between two of the
// binade's floats), so the sums are start + k * delta with one rounded delta, each of them
// exact. Near binade edges and zero the additions go one at a time.
inline void accumulate (double start, double step, double* out, int n) noexcept
{
    out[0] = start;
    if (step == 0.0)
    {
        for (int k = 1; k <= n; ++k)
            out[k] = start;
        return;
    }

    int k = 0;
    while (k < n)
    {
        const double value = out[k] + step;
        out[++k] = value;

        // The stride: positive sums far from zero, with step well above the binade's spacing.
        if (k == n || ! (value >= 128.0 * std::abs (step) && value <= 0x1p32 * std::abs (step))
            || ! std::isfinite (value))
            continue;

        const double low = std::bit_cast<double> (std::bit_cast<std::uint64_t> (value) & 0x7ff0000000000000ULL);
        const double high = 2.0 * low;
        const double spacing = low * 0x1p-52;
        const double delta = (value + step) - value; // exact: both lie within a factor of two
        if (std::abs (step - delta) == 0.5 * spacing)
            continue; // a tie: the rounding follows the last bit, which alternates

        // Steps that stay strictly inside the binade (below its lower edge the spacing halves).
        const double room = delta > 0.0 ? high - value : value - low;
        auto steps = (int) std::fmin ((double) (n - k), std::floor (room / std::abs (delta)));
        const auto inside = [&] (int j)
        {
            const double reached = value + j * delta;
            return reached > low && reached < high;
        };
        while (steps > 0 && ! inside (steps))
            --steps;
        for (int j = 1; j <= steps; ++j)
            out[k + j] = value + j * delta;
        k += steps;
    }
}
