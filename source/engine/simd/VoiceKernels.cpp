/*
 * Compiles the shared kernel source as the SSE2 set and chooses at run time among it and the AVX2
 * and AVX-512VL tables, which are defined in their own translation units. Each processor probe
 * runs once per set.
 */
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

// The processor's support, which the system's must enable too (libgcc checks both).
bool hasAvx512Vl() noexcept
{
    __builtin_cpu_init();
    return hasAvx2AndFma() && __builtin_cpu_supports ("avx512f") && __builtin_cpu_supports ("avx512vl");
}
} // namespace

extern const VoiceKernels avx2VoiceKernelTable;
extern const VoiceKernels avx512VoiceKernelTable;

// kernelTable comes from the included source, built here four lanes wide and without fused
// multiply-adds.
const VoiceKernels& getBaselineVoiceKernels() noexcept { return kernelTable; }

const VoiceKernels* getAvx2VoiceKernels() noexcept
{
    // The probe runs once; later calls only return the cached choice.
    static const bool available = hasAvx2AndFma();
    return available ? &avx2VoiceKernelTable : nullptr;
}

const VoiceKernels* getAvx512VoiceKernels() noexcept
{
    static const bool available = hasAvx512Vl();
    return available ? &avx512VoiceKernelTable : nullptr;
}

const VoiceKernels& getVoiceKernels() noexcept
{
    // AVX-512VL is tried first because its probe already requires AVX2 and FMA as well.
    if (const auto* avx512 = getAvx512VoiceKernels())
        return *avx512;
    const auto* avx2 = getAvx2VoiceKernels();
    return avx2 != nullptr ? *avx2 : getBaselineVoiceKernels();
}
