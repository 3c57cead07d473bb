// The voice kernels, written once for both instruction sets. A kernel translation unit
// includes <immintrin.h>, defines KERNEL_NAME, KERNEL_WIDTH (floats per vector: 4 for SSE2,
// 8 for AVX2) and KERNEL_FMA (whether fused multiply-adds exist), and includes this file
// inside an unnamed namespace. Nothing here uses the standard library, so nothing compiled
// for AVX2 can be shared with (and run by) code compiled for any processor.
//
// The transcendental functions run in double precision with polynomials far more accurate
// than single precision needs, and are rounded to single precision once: they match the C
// library's correctly rounded results except in rare near-ties.
//
// The parts, in the order each needs the ones before it:
#include "engine/simd/VectorOperations.inl"
#include "engine/simd/ElementaryFunctions.inl"
#include "engine/simd/BodyStages.inl"
#include "engine/simd/FilterBanks.inl"
#include "engine/simd/OutputStages.inl"

constexpr VoiceKernels kernelTable{ KERNEL_NAME,         cosineKernel,       exponentialKernel,      powerKernel,
                                    saturateKernel,      postSaturateKernel, origPitchKernel,        deepDropKernel,
                                    highPassLimitKernel, filterScaledKernel, filterScaledPairKernel, equaliseKernel,
                                    equalisePairKernel,  layerScalesKernel,  gatherFramesKernel,     addFramesKernel,
                                    fadeFramesKernel,    outputStagesKernel, scaleAndPeakKernel };
