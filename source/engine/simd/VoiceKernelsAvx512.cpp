// The AVX2 kernels again, compiled with AVX-512VL: the same eight-lane vectors and the same
// arithmetic, but 32 vector registers instead of 16, so that the output stages keep their
// filters' coefficients and states in registers. Only ever called after getVoiceKernels()
// has found AVX-512F and AVX-512VL (besides AVX2 and FMA) on the processor.
#include "engine/simd/VoiceKernels.h"

#include <immintrin.h>

#define KERNEL_NAME "AVX-512VL"
#define KERNEL_WIDTH 8
#define KERNEL_FMA 1

namespace
{
#include "engine/simd/VoiceKernelsImpl.inl"
} // namespace

// Data only: reading it runs no AVX-512 instruction.
extern const VoiceKernels avx512VoiceKernelTable;
constinit const VoiceKernels avx512VoiceKernelTable = kernelTable;
