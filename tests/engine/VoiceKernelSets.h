#pragma once

#include "engine/simd/VoiceKernels.h"

#include <vector>

// Every set of voice kernels this processor can run, the baseline first: the tests hold each
// of them to the same kick.
inline std::vector<const VoiceKernels*> voiceKernelSets()
{
    std::vector<const VoiceKernels*> sets{ &getBaselineVoiceKernels() };
    for (const auto* set : { getAvx2VoiceKernels(), getAvx512VoiceKernels() })
        if (set != nullptr)
            sets.push_back (set);
    return sets;
}
