#pragma once

// The voice's heavy loops over a chunk of samples, compiled twice: for any x86-64 processor
// (SSE2) and for processors with AVX2 and FMA, chosen once at run time. Both compute the
// same functions; they differ from the plain sample-by-sample stages only by rounding (the
// transcendental functions are evaluated in double precision and rounded once, the filters
// use fused multiply-adds where the processor has them), which the tests hold to a stated
// tolerance against the plain stages.
//
// The interface is plain pointers and numbers, so that the AVX2 translation unit includes
// nothing that another translation unit could share with it.
//
// Layouts: a frame is four floats (the four lanes of a filter bank); filter coefficients are
// five frames (b0, b1, b2, a1, a2), filter state four frames (x1, x2, y1, y2), as in
// BiquadBank.
struct VoiceKernels
{
    const char* name;

    // out[k] = cos (angle[k]), within 4 ulp of cosf, for |angle| < cosineLimit; other angles
    // are left to the caller (see needsLibraryCosine).
    void (*cosine) (const float* angle, float* out, int n);

    // out[k] = e^x[k], within 4 ulp of expf, for -87.33 < x[k] <= 0 (0 below).
    void (*exponential) (const float* x, float* out, int n);

    // out[k] = x[k]^y, within 4 ulp of powf, for 0 <= x[k] <= 1 and 0 <= y <= 1000.
    void (*power) (const float* x, float y, float* out, int n);

    // x[k] = sign (y) (1 - e^-|y|) with y = (1 + drive[k]) x[k]: DIST's saturation.
    void (*saturate) (float* x, const float* drive, int n);

    // The same curve on lanes 0 and 1 of each frame, finished in double as the post
    // distortion is.
    void (*postSaturate) (float* frames, const float* drive, int n);

    // ORIG's sweep: frequency[k] = start + (end - start) pow ((float) (time[k] / sweepMs),
    // curve) while time[k] <= sweepMs, else end. sweepMs > 0 and 0 <= curve <= 1000.
    void (*origPitch) (const double* time, double start, double end, double sweepMs, float curve, double* frequency,
                       int n);

    // "Deep": frequency[k] -= deep[k] time[k] / noteLength[k] during the kick's length,
    // deep[k] after it. With a steady length, noteLength[0] is the length of every sample.
    void (*deepDrop) (const double* time, const double* noteLength, bool steadyLength, const float* deep,
                      double* frequency, int n);

    // x[k] *= 1 - 1 / (r^8 + 1) with r = (float) (frequency[k] / limit), limit != 0.
    void (*highPassLimit) (const double* frequency, double limit, float* x, int n);

    // One bank of four biquads over n frames: out[k] = filter (in[k]) * scale[k].
    void (*filterScaled) (const float* coefficients, float* state, const float* in, const float* scale, float* out,
                          int n);

    // Two independent banks over the same n frames, as two filterScaled calls would.
    void (*filterScaledPair) (const float* coefficientsA, float* stateA, const float* inA, const float* scaleA,
                              float* outA, const float* coefficientsB, float* stateB, const float* inB,
                              const float* scaleB, float* outB, int n);

    // The output equaliser in place: frames[k] = mid (shelf (frames[k])) * gain (a frame).
    void (*equalise) (const float* shelfCoefficients, float* shelfState, const float* midCoefficients, float* midState,
                      const float* gain, float* frames, int n);

    // Two voices' equalisers over the same n frames, as two equalise calls would.
    void (*equalisePair) (const float* shelfCoefficientsA, float* shelfStateA, const float* midCoefficientsA,
                          float* midStateA, const float* gainA, float* framesA, const float* shelfCoefficientsB,
                          float* shelfStateB, const float* midCoefficientsB, float* midStateB, const float* gainB,
                          float* framesB, int n);

    // The master level on one channel: samples[k] = samples[k] * gain limited to the float
    // range (NaN becomes the largest float, as a min-max clamp makes it); returns the largest
    // magnitude.
    float (*scaleAndPeak) (float* samples, float gain, int n);
};

// Angles at least this large (in magnitude) are outside the cosine kernel's range.
inline constexpr float cosineLimit = 262144.0f;

// The kernels for this processor: AVX2 and FMA where it has them, else the SSE2 ones.
[[nodiscard]] const VoiceKernels& getVoiceKernels() noexcept;

// Each set by itself, for tests and benchmarks; the AVX2 set is null on a processor
// without AVX2 and FMA.
[[nodiscard]] const VoiceKernels& getBaselineVoiceKernels() noexcept;
[[nodiscard]] const VoiceKernels* getAvx2VoiceKernels() noexcept;
