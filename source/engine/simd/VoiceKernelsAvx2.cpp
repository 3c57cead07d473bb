// Compiled with AVX2 and FMA (see the build); only ever called after getVoiceKernels() has
// found both on the processor.
#include "engine/simd/VoiceKernels.h"

#include <immintrin.h>

#define KERNEL_NAME "AVX2"
#define KERNEL_WIDTH 8
#define KERNEL_FMA 1

namespace
{
#include "engine/simd/VoiceKernelsImpl.inl"
} // namespace

// Data only: reading it runs no AVX2 instruction.
extern const VoiceKernels avx2VoiceKernelTable;
constinit const VoiceKernels avx2VoiceKernelTable = kernelTable;
