#pragma once

#include "engine/dsp/Lanes.h"

#include <emmintrin.h>

// Whole-vector tests and picks on two double lanes that the portable vector types would
// compile lane by lane: here they are one instruction each (SSE2, on every x86-64).

// Whether a comparison held in both lanes.
[[nodiscard]] inline bool bothLanes (DoubleLanes comparison) noexcept
{
    return _mm_movemask_pd ((__m128d) comparison) == 3;
}

// Whether each lane lies in (low, high].
[[nodiscard]] inline DoubleLanes insideLeftOpen (DoubleLanes v, double low, double high) noexcept
{
    return (DoubleLanes) _mm_and_pd (_mm_cmpgt_pd ((__m128d) v, _mm_set1_pd (low)),
                                     _mm_cmple_pd ((__m128d) v, _mm_set1_pd (high)));
}

// The larger of each pair of lanes; where one is NaN, b.
[[nodiscard]] inline DoubleLanes largerLanes (DoubleLanes a, DoubleLanes b) noexcept
{
    return (DoubleLanes) _mm_max_pd ((__m128d) a, (__m128d) b);
}
