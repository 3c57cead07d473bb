#include "engine/simd/VoiceKernels.h"

#include <immintrin.h>

#define KERNEL_NAME "SSE2"
#define KERNEL_WIDTH 4
#define KERNEL_FMA 0

namespace
{
#include "engine/simd/VoiceKernelsImpl.inl"

bool hasAvx2AndFma() noexcept
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
}
} // namespace

extern const VoiceKernels avx2VoiceKernelTable;

const VoiceKernels& getBaselineVoiceKernels() noexcept { return kernelTable; }

const VoiceKernels* getAvx2VoiceKernels() noexcept
{
    static const bool available = hasAvx2AndFma();
    return available ? &avx2VoiceKernelTable : nullptr;
}

const VoiceKernels& getVoiceKernels() noexcept
{
    const auto* avx2 = getAvx2VoiceKernels();
    return avx2 != nullptr ? *avx2 : getBaselineVoiceKernels();
}
