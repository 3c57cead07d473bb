/*
 * Builds the fade's gains once, on the first call to either function, by repeated single-precision
 * multiplication.
 */
#include "engine/dsp/KickFade.h"

#include <vector>

namespace
{
std::vector<float> makeGains()
{
    std::vector<float> gains{ 1.0f };
    while (gains.back() > KickFade::floor)
        gains.push_back (gains.back() * KickFade::factor);
    return gains;
}

const std::vector<float>& table()
{
    // A function-local static is initialised once, even with concurrent first calls.
    static const std::vector<float> gains = makeGains();
    return gains;
}
} // namespace

const float* KickFade::gains() noexcept { return table().data(); }

int KickFade::lastStep() noexcept { return (int) table().size() - 1; }
