#pragma once

// One voice's stages from the attack layers to the velocity gain, for outputStages.
struct OutputLanes
{
    // The layers' filter bank and how its output joins the frames (as filterScaled); no
    // layers when layerIn is null.
    const float* layerCoefficients = nullptr;
    float* layerState = nullptr;
    const float* layerIn = nullptr;
    const float* layerScale = nullptr;
    const unsigned* layerMix = nullptr;
    // The fade's gain of each sample on all four lanes (as fadeFrames); no fade when null.
    const float* fadeGains = nullptr;
    // The equaliser and the velocity gain (as equalise).
    const float* shelfCoefficients = nullptr;
    float* shelfState = nullptr;
    const float* midCoefficients = nullptr;
    float* midState = nullptr;
    const float* velocityGain = nullptr;
    float* frames = nullptr;
};

// The voice's heavy loops over a chunk of samples, compiled three times: for any x86-64
// processor (SSE2), for processors with AVX2 and FMA, and for those with AVX-512VL as well
// (the AVX2 code with 32 registers), chosen once at run time. All compute the same functions; they differ from the
// plain sample-by-sample stages only by rounding (the transcendental functions are evaluated in double precision and
// rounded once, the filters use fused multiply-adds where the processor has them), which the tests hold to a stated
// tolerance against the plain stages.
//
// The interface is plain pointers and numbers, so that the AVX translation units include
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

    // One bank of four biquads over n frames: y = filter (in[k]) * scale[k], and out[k] = y.
    // With `mix` (three frames of lane masks a, b and c), y joins the frame already in out
    // instead: out[k] = ((out[k] + (y & a)) + (s & b)) + (y & c), with s = y's lanes 2, 3, 0, 1
    // and masked-out lanes adding -0 (which leaves every value as it is).
    void (*filterScaled) (const float* coefficients, float* state, const float* in, const float* scale, float* out,
                          const unsigned* mix, int n);

    // Two independent banks over the same n frames, as two filterScaled calls would.
    void (*filterScaledPair) (const float* coefficientsA, float* stateA, const float* inA, const float* scaleA,
                              float* outA, const unsigned* mixA, const float* coefficientsB, float* stateB,
                              const float* inB, const float* scaleB, float* outB, const unsigned* mixB, int n);

    // The output equaliser in place: frames[k] = mid (shelf (frames[k])) * gain (a frame).
    void (*equalise) (const float* shelfCoefficients, float* shelfState, const float* midCoefficients, float* midState,
                      const float* gain, float* frames, int n);

    // Two voices' equalisers over the same n frames, as two equalise calls would.
    void (*equalisePair) (const float* shelfCoefficientsA, float* shelfStateA, const float* midCoefficientsA,
                          float* midStateA, const float* gainA, float* framesA, const float* shelfCoefficientsB,
                          float* shelfStateB, const float* midCoefficientsB, float* midStateB, const float* gainB,
                          float* framesB, int n);

    // Both layers' decay envelope times gain, as frames {s1, s1, s2, s2}: for layer i,
    // s = (t > decay[i] ? 0 : 1 - t / decay[i]) gain[i] with t = (float) time[k] (after the
    // sample's advance). n frames are written, rounded up to four.
    void (*layerScales) (const double* time, const float* decay, const float* gain, float* frames, int n);

    // Frames {a[k], b[k], c[k], d[k]} of four runs of samples (a null run reads as zeros).
    // n frames are written, rounded down to four; the caller does the rest.
    int (*gatherFrames) (const float* a, const float* b, const float* c, const float* d, float* frames, int n);

    // channels[ch][k] += frames[k][ch] for the first `numChannels` (2 or 4) lanes; with a
    // second voice's frames (else null), channels[ch][k] += frames[k][ch] + more[k][ch].
    void (*addFrames) (const float* frames, const float* more, float* const* channels, int numChannels, int n);

    // The fade, on the body and the attack pair alike: frame k times gains[k].
    void (*fadeFrames) (const float* gains, float* frames, int n);

    // filterScaled, fadeFrames and equalise in one pass over the frames of one voice or two
    // side by side (numVoices 1 or 2, n at most mostOutputSamples): the same arithmetic in the
    // same order, the filters' recurrences overlapping.
    static constexpr int mostOutputSamples = 256;
    void (*outputStages) (const OutputLanes* voices, int numVoices, int n);

    // The master level on one channel: samples[k] = samples[k] * gain limited to the float
    // range (NaN becomes the largest float, as a min-max clamp makes it); returns the largest
    // magnitude.
    float (*scaleAndPeak) (float* samples, float gain, int n);
};

// Angles at least this large (in magnitude) are outside the cosine kernel's range.
inline constexpr float cosineLimit = 262144.0f;

// The kernels for this processor: the AVX-512VL set where it has AVX-512F and VL, else
// AVX2 and FMA where it has them, else the SSE2 ones.
[[nodiscard]] const VoiceKernels& getVoiceKernels() noexcept;

// Each set by itself, for tests and benchmarks; the AVX2 set is null on a processor
// without AVX2 and FMA, the AVX-512VL set (the AVX2 kernels with twice the registers) on one
// without AVX-512F and VL as well.
[[nodiscard]] const VoiceKernels& getBaselineVoiceKernels() noexcept;
[[nodiscard]] const VoiceKernels* getAvx2VoiceKernels() noexcept;
[[nodiscard]] const VoiceKernels* getAvx512VoiceKernels() noexcept;
