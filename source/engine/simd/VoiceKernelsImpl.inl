// The voice kernels, written once for both instruction sets. A kernel translation unit
// includes <immintrin.h>, defines KERNEL_NAME, KERNEL_WIDTH (floats per vector: 4 for SSE2,
// 8 for AVX2) and KERNEL_FMA (whether fused multiply-adds exist), and includes this file
// inside an unnamed namespace. Nothing here uses the standard library, so nothing compiled
// for AVX2 can be shared with (and run by) code compiled for any processor.
//
// The transcendental functions run in double precision with polynomials far more accurate
// than single precision needs, and are rounded to single precision once: they match the C
// library's correctly rounded results except in rare near-ties.

constexpr int width = KERNEL_WIDTH;
constexpr int halfWidth = KERNEL_WIDTH / 2;

using Floats = float __attribute__ ((vector_size (width * 4)));
using HalfFloats = float __attribute__ ((vector_size (halfWidth * 4)));
using Doubles = double __attribute__ ((vector_size (halfWidth * 8)));
using Int64s = long long __attribute__ ((vector_size (halfWidth * 8)));
using UInt64s = unsigned long long __attribute__ ((vector_size (halfWidth * 8)));
using Bits = int __attribute__ ((vector_size (width * 4)));
using Frame = float __attribute__ ((vector_size (16)));
using Frame8 = float __attribute__ ((vector_size (32)));

//==============================================================================================
// Loads, stores, fused multiply-adds.

template <typename V, typename T>
inline V load (const T* source) noexcept
{
    V v;
    __builtin_memcpy (&v, source, sizeof (V));
    return v;
}

template <typename V, typename T>
inline void store (T* destination, V v) noexcept
{
    __builtin_memcpy (destination, &v, sizeof (V));
}

// a * b + c, rounded once where the processor has fused multiply-adds.
inline Frame mulAdd (Frame a, Frame b, Frame c) noexcept
{
#if KERNEL_FMA
    return _mm_fmadd_ps (a, b, c);
#else
    return a * b + c;
#endif
}

#if KERNEL_FMA
inline Frame8 mulAdd (Frame8 a, Frame8 b, Frame8 c) noexcept { return _mm256_fmadd_ps (a, b, c); }
#endif

inline Doubles mulAdd (Doubles a, Doubles b, Doubles c) noexcept
{
#if KERNEL_FMA && KERNEL_WIDTH == 8
    return _mm256_fmadd_pd (a, b, c);
#elif KERNEL_FMA
    return _mm_fmadd_pd (a, b, c);
#else
    return a * b + c;
#endif
}

inline Doubles broadcast (double value) noexcept
{
    Doubles v;
    for (int i = 0; i < halfWidth; ++i)
        v[i] = value;
    return v;
}

inline Floats broadcastFloat (float value) noexcept
{
    Floats v;
    for (int i = 0; i < width; ++i)
        v[i] = value;
    return v;
}

// The two halves of a vector of floats, widened to double, and back.
#if KERNEL_WIDTH == 8
inline Doubles lowHalf (Floats v) noexcept
{
    return __builtin_convertvector(__builtin_shufflevector (v, v, 0, 1, 2, 3), Doubles);
}

inline Doubles highHalf (Floats v) noexcept
{
    return __builtin_convertvector(__builtin_shufflevector (v, v, 4, 5, 6, 7), Doubles);
}

inline Floats joinHalves (Doubles low, Doubles high) noexcept
{
    const auto a = __builtin_convertvector(low, HalfFloats);
    const auto b = __builtin_convertvector(high, HalfFloats);
    return __builtin_shufflevector (a, b, 0, 1, 2, 3, 4, 5, 6, 7);
}
#else
inline Doubles lowHalf (Floats v) noexcept
{
    return __builtin_convertvector(__builtin_shufflevector (v, v, 0, 1), Doubles);
}

inline Doubles highHalf (Floats v) noexcept
{
    return __builtin_convertvector(__builtin_shufflevector (v, v, 2, 3), Doubles);
}

inline Floats joinHalves (Doubles low, Doubles high) noexcept
{
    const auto a = __builtin_convertvector(low, HalfFloats);
    const auto b = __builtin_convertvector(high, HalfFloats);
    return __builtin_shufflevector (a, b, 0, 1, 2, 3);
}
#endif

// Runs `body` (vector in, vector out) over n values, the last partial vector padded with
// `padding`.
template <typename Body>
inline void forEachVector (const float* in, float* out, int n, float padding, Body&& body) noexcept
{
    int k = 0;
    for (; k + width <= n; k += width)
        store (out + k, body (load<Floats> (in + k)));
    if (k < n)
    {
        float part[width];
        for (int i = 0; i < width; ++i)
            part[i] = k + i < n ? in[k + i] : padding;
        const auto result = body (load<Floats> (part));
        for (int i = 0; k + i < n; ++i)
            out[k + i] = result[i];
    }
}

//==============================================================================================
// Double-precision elementary functions on whole vectors.

// Round to the nearest integer (|x| < 2^51) by adding and removing 1.5 * 2^52; the integer
// is also left in the low bits of the sum.
constexpr double roundingShift = 6755399441055744.0;

// e^x for x < 709 (0 below -708, where no float is left anyway): reduction by ln 2 in two
// parts, a degree-11 Taylor polynomial on [-ln 2 / 2, ln 2 / 2] (error below 2^-47, far
// below single precision's), scaling by 2^n through the exponent bits.
inline Doubles exponential (Doubles x) noexcept
{
    constexpr double log2e = 1.44269504088896338700e+00;
    constexpr double ln2High = 6.93147180369123816490e-01;
    constexpr double ln2Low = 1.90821492927058770002e-10;

    const auto underflows = x < -708.0;
    x = underflows ? broadcast (0.0) : x;
    const auto shifted = x * log2e + roundingShift;
    const auto n = shifted - roundingShift;
    auto r = x - n * ln2High;
    r = r - n * ln2Low;

    constexpr double taylor[] = {
        1.0 / 3628800.0, 1.0 / 362880.0, 1.0 / 40320.0, 1.0 / 5040.0, 1.0 / 720.0, 1.0 / 120.0,
        1.0 / 24.0,      1.0 / 6.0,      0.5,           1.0,          1.0
    };
    auto p = broadcast (1.0 / 39916800.0);
    for (const double coefficient : taylor)
        p = mulAdd (p, r, broadcast (coefficient));

    const auto scale = (Doubles) (((Int64s) shifted - (Int64s) broadcast (roundingShift) + 1023) << 52);
    return underflows ? broadcast (0.0) : p * scale;
}

// ln (x) for positive normal floats x (as doubles): x = m 2^e with m in [sqrt (1/2),
// sqrt (2)), and ln (m) = 2 atanh (s) with s = (m - 1) / (m + 1), |s| < 0.172, summed to s^19.
inline Doubles logarithm (Doubles x) noexcept
{
    constexpr double ln2 = 0.69314718055994530942;
    const auto bits = (UInt64s) x;
    const auto exponent = (Doubles) ((bits >> 52) | 0x4330000000000000ULL) - 4503599627370496.0 - 1023.0;
    auto mantissa = (Doubles) ((bits & 0x000fffffffffffffULL) | 0x3ff0000000000000ULL);
    const auto large = mantissa > 1.4142135623730951;
    mantissa = large ? mantissa * 0.5 : mantissa;
    const auto e = large ? exponent + 1.0 : exponent;

    const auto s = (mantissa - 1.0) / (mantissa + 1.0);
    const auto z = s * s;
    constexpr double series[] = { 1.0 / 17.0, 1.0 / 15.0, 1.0 / 13.0, 1.0 / 11.0, 1.0 / 9.0,
                                  1.0 / 7.0,  1.0 / 5.0,  1.0 / 3.0,  1.0 };
    auto p = broadcast (1.0 / 19.0);
    for (const double coefficient : series)
        p = mulAdd (p, z, broadcast (coefficient));
    return mulAdd (e, broadcast (ln2), 2.0 * s * p);
}

//==============================================================================================
// The kernels.

// cos (x) for |x| < 2^18: Cody-Waite reduction by pi/2 in double precision, in two parts
// (the first with few enough bits that k times it is exact), so that the reduced angle is
// accurate to single precision even next to the zeros of the cosine; then the sine or
// cosine polynomial of the quadrant on [-pi/4, pi/4] in single precision (each within an
// ulp).
inline Doubles reduceByHalfPi (Doubles x, Doubles& k) noexcept
{
    constexpr double twoOverPi = 0.63661977236758134308;
    constexpr double halfPiHigh = 1.57079632673412561417e+00;
    constexpr double halfPiLow = 6.07710050650619224932e-11;
    k = (x * twoOverPi + roundingShift) - roundingShift;
    const auto r = x - k * halfPiHigh;
    return r - k * halfPiLow;
}

inline Floats cosineSingle (Floats x) noexcept
{
    Doubles kLow, kHigh;
    const auto rLow = reduceByHalfPi (lowHalf (x), kLow);
    const auto rHigh = reduceByHalfPi (highHalf (x), kHigh);
    const auto r = joinHalves (rLow, rHigh);
    constexpr float shift = 12582912.0f; // 1.5 * 2^23: an integer's low bits in a float's
    const auto quadrant = (Bits) (joinHalves (kLow, kHigh) + shift) - (Bits) broadcastFloat (shift);

    const auto z = r * r;
    auto c = mulAdd (broadcastFloat (2.443315711809948e-5f), z, broadcastFloat (-1.388731625493765e-3f));
    c = mulAdd (c, z, broadcastFloat (4.166664568298827e-2f));
    const auto cosR = mulAdd (c, z * z, mulAdd (z, broadcastFloat (-0.5f), broadcastFloat (1.0f)));
    auto sn = mulAdd (broadcastFloat (-1.9515295891e-4f), z, broadcastFloat (8.3321608736e-3f));
    sn = mulAdd (sn, z, broadcastFloat (-1.6666654611e-1f));
    const auto sinR = mulAdd (sn, z * r, r);

    // cos (r), -sin (r), -cos (r), sin (r) for quadrants 0 to 3.
    const auto value = (quadrant & 1) != 0 ? sinR : cosR;
    return ((quadrant + 1) & 2) != 0 ? -value : value;
}

void cosineKernel (const float* angle, float* out, int n) noexcept
{
    forEachVector (angle, out, n, 0.0f, [] (Floats a) { return cosineSingle (a); });
}

// e^-m for m >= 0 in single precision: reduction by ln 2 in two parts (the first with few
// enough bits that n times it is exact), a degree-7 polynomial on [-ln 2 / 2, ln 2 / 2]
// (within an ulp), scaling by 2^n through the exponent bits. Results below the smallest
// normal float are 0, as single-precision arithmetic gives them with denormals flushed.
inline Floats negativeExponential (Floats magnitude) noexcept
{
    constexpr float log2e = 1.44269504088896341f;
    constexpr float shift = 12582912.0f; // 1.5 * 2^23: rounds to an integer, kept in the low bits
    const auto x = -magnitude;
    const auto shifted = mulAdd (x, broadcastFloat (log2e), broadcastFloat (shift));
    const auto n = shifted - shift;
    auto r = mulAdd (n, broadcastFloat (-0.693359375f), x);
    r = mulAdd (n, broadcastFloat (2.12194440e-4f), r);

    auto p = mulAdd (broadcastFloat (1.9875691500e-4f), r, broadcastFloat (1.3981999507e-3f));
    p = mulAdd (p, r, broadcastFloat (8.3334519073e-3f));
    p = mulAdd (p, r, broadcastFloat (4.1665795894e-2f));
    p = mulAdd (p, r, broadcastFloat (1.6666665459e-1f));
    p = mulAdd (p, r, broadcastFloat (5.0000001201e-1f));
    p = mulAdd (p, r * r, r + 1.0f);

    const auto scale = (Floats) (((Bits) shifted - (Bits) broadcastFloat (shift) + 127) << 23);
    return magnitude > 87.3365f ? Floats{} : p * scale;
}

inline Floats absolute (Floats v) noexcept { return (Floats) ((Bits) v & 0x7fffffff); }

void saturateKernel (float* x, const float* drive, int n) noexcept
{
    int k = 0;
    const auto one = broadcastFloat (1.0f);
    const auto process = [&one] (Floats value, Floats d)
    {
        const auto y = (one + d) * value;
        const auto magnitude = one - negativeExponential (absolute (y));
        return y < 0.0f ? -magnitude : (y > 0.0f ? magnitude : Floats{});
    };
    for (; k + width <= n; k += width)
        store (x + k, process (load<Floats> (x + k), load<Floats> (drive + k)));
    for (; k < n; ++k)
    {
        float partX[width] = {}, partD[width] = {};
        partX[0] = x[k];
        partD[0] = drive[k];
        x[k] = process (load<Floats> (partX), load<Floats> (partD))[0];
    }
}

void postSaturateKernel (float* frames, const float* drive, int n) noexcept
{
    // Left and right of each frame side by side, each with its sample's drive.
    constexpr int most = 128;
    float values[most], drives[most], exponentials[most];
    for (int start = 0; start < n; start += most / 2)
    {
        const int count = n - start < most / 2 ? n - start : most / 2;
        for (int k = 0; k < count; ++k)
        {
            const float d = 1.0f + drive[start + k];
            values[2 * k] = frames[4 * (start + k)];
            values[2 * k + 1] = frames[4 * (start + k) + 1];
            drives[2 * k] = __builtin_fabsf (d * values[2 * k]);
            drives[2 * k + 1] = __builtin_fabsf (d * values[2 * k + 1]);
        }
        forEachVector (drives, exponentials, 2 * count, 0.0f, [] (Floats m) { return negativeExponential (m); });
        for (int k = 0; k < 2 * count; ++k)
        {
            const double magnitude = 1.0 - (double) exponentials[k];
            const float value = values[k];
            frames[4 * (start + k / 2) + k % 2] =
                (float) (value < 0.0f ? -magnitude : (value > 0.0f ? magnitude : 0.0));
        }
    }
}

void exponentialKernel (const float* x, float* out, int n) noexcept
{
    forEachVector (x, out, n, 0.0f, [] (Floats v) { return negativeExponential (-v); });
}

// x^y for 0 <= x <= 1 and y >= 0, as e^(y ln x); 0^y is 0, and 1 when y is 0.
inline Doubles power (Doubles x, double y) noexcept
{
    const auto positive = x > 0.0;
    const auto result = exponential (y * logarithm (positive ? x : broadcast (1.0)));
    return positive ? result : broadcast (y == 0.0 ? 1.0 : 0.0);
}

void powerKernel (const float* x, float y, float* out, int n) noexcept
{
    forEachVector (x, out, n, 1.0f,
                   [y] (Floats v) { return joinHalves (power (lowHalf (v), y), power (highHalf (v), y)); });
}

void origPitchKernel (const double* time, double start, double end, double sweepMs, float curve, double* frequency,
                      int n) noexcept
{
    const double span = end - start;
    const double exponent = (double) curve;
    // Time only grows: the sweep covers a leading part of the samples.
    int sweeping = 0;
    while (sweeping < n && ! (time[sweeping] > sweepMs))
        ++sweeping;
    for (int k = sweeping; k < n; ++k)
        frequency[k] = end;

    for (int k = 0; k < sweeping; k += halfWidth)
    {
        Doubles t;
        const int count = sweeping - k < halfWidth ? sweeping - k : halfWidth;
        for (int i = 0; i < halfWidth; ++i)
            t[i] = i < count ? time[k + i] : 0.0;

        // The position along the sweep and its power in single precision, as the curve takes them.
        const auto position = __builtin_convertvector(__builtin_convertvector(t / sweepMs, HalfFloats), Doubles);
        const auto shape =
            __builtin_convertvector(__builtin_convertvector(power (position, exponent), HalfFloats), Doubles);
        const auto result = start + span * shape;
        for (int i = 0; i < count; ++i)
            frequency[k + i] = result[i];
    }
}

void deepDropKernel (const double* time, const double* noteLength, bool steady, const float* deep, double* frequency,
                     int n) noexcept
{
    // The kick's length changes only while hold or decay move: mostly one division for all.
    const double inverse = n > 0 ? 1.0 / noteLength[0] : 0.0;

    int k = 0;
    if (steady)
    {
        const double length = n > 0 ? noteLength[0] : 0.0;
        for (; k + halfWidth <= n; k += halfWidth)
        {
            const auto t = load<Doubles> (time + k);
            const auto d = __builtin_convertvector(load<HalfFloats> (deep + k), Doubles);
            store (frequency + k, load<Doubles> (frequency + k) - (t <= length ? d * t * inverse : d));
        }
        for (; k < n; ++k)
        {
            const double d = deep[k];
            frequency[k] -= time[k] <= length ? d * time[k] * inverse : d;
        }
        return;
    }
    for (; k + halfWidth <= n; k += halfWidth)
    {
        const auto t = load<Doubles> (time + k);
        const auto length = load<Doubles> (noteLength + k);
        const auto d = __builtin_convertvector(load<HalfFloats> (deep + k), Doubles);
        store (frequency + k, load<Doubles> (frequency + k) - (t <= length ? d * t / length : d));
    }
    for (; k < n; ++k)
    {
        const double d = deep[k];
        const double during = d * time[k] / noteLength[k];
        frequency[k] -= time[k] <= noteLength[k] ? during : d;
    }
}

void highPassLimitKernel (const double* frequency, double limit, float* x, int n) noexcept
{
    const auto one = broadcastFloat (1.0f);
    const double inverse = 1.0 / limit;
    int k = 0;
    for (; k + width <= n; k += width)
    {
        const auto r =
            joinHalves (load<Doubles> (frequency + k) * inverse, load<Doubles> (frequency + k + halfWidth) * inverse);
        const auto r2 = r * r;
        const auto r4 = r2 * r2;
        store (x + k, (one - one / (r4 * r4 + one)) * load<Floats> (x + k));
    }
    for (; k < n; ++k)
    {
        const auto r = (float) (frequency[k] / limit);
        const float r2 = r * r;
        const float r4 = r2 * r2;
        x[k] = (1.0f - 1.0f / (r4 * r4 + 1.0f)) * x[k];
    }
}

//==============================================================================================
// Filter banks. y = ((b1 x1 + b2 x2 - a2 y2) + b0 x) - a1 y1: the terms of earlier samples
// first, then the input, then the previous output, so that a sample waits for its input
// through two multiply-adds and for its predecessor's output through one.

template <typename V>
struct Bank
{
    V b0, b1, b2, minusA1, minusA2;
    V x1, x2, y1, y2;

    __attribute__ ((always_inline)) V process (V x) noexcept
    {
        const V y = mulAdd (minusA1, y1, mulAdd (b0, x, mulAdd (minusA2, y2, mulAdd (b2, x2, b1 * x1))));
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

inline Bank<Frame> loadBank (const float* coefficients, const float* state) noexcept
{
    return { load<Frame> (coefficients),       load<Frame> (coefficients + 4),   load<Frame> (coefficients + 8),
             -load<Frame> (coefficients + 12), -load<Frame> (coefficients + 16), load<Frame> (state),
             load<Frame> (state + 4),          load<Frame> (state + 8),          load<Frame> (state + 12) };
}

inline void storeState (const Bank<Frame>& bank, float* state) noexcept
{
    store (state, bank.x1);
    store (state + 4, bank.x2);
    store (state + 8, bank.y1);
    store (state + 12, bank.y2);
}

#if KERNEL_WIDTH == 8
inline Frame8 join (Frame a, Frame b) noexcept { return __builtin_shufflevector (a, b, 0, 1, 2, 3, 4, 5, 6, 7); }
inline Frame lowFrame (Frame8 v) noexcept { return __builtin_shufflevector (v, v, 0, 1, 2, 3); }
inline Frame highFrame (Frame8 v) noexcept { return __builtin_shufflevector (v, v, 4, 5, 6, 7); }

// Two banks of four side by side in one bank of eight.
inline Bank<Frame8> joinBanks (const Bank<Frame>& a, const Bank<Frame>& b) noexcept
{
    return { join (a.b0, b.b0),           join (a.b1, b.b1),           join (a.b2, b.b2),
             join (a.minusA1, b.minusA1), join (a.minusA2, b.minusA2), join (a.x1, b.x1),
             join (a.x2, b.x2),           join (a.y1, b.y1),           join (a.y2, b.y2) };
}

inline void splitState (const Bank<Frame8>& both, float* stateA, float* stateB) noexcept
{
    const Frame8 parts[] = { both.x1, both.x2, both.y1, both.y2 };
    for (int i = 0; i < 4; ++i)
    {
        store (stateA + 4 * i, lowFrame (parts[i]));
        store (stateB + 4 * i, highFrame (parts[i]));
    }
}
#endif

using FrameBits = unsigned __attribute__ ((vector_size (16)));

// The masks of a mix as (keep, -0 where not kept) pairs, so that a masked value is one and
// and one or.
template <typename V, typename Bits>
struct Mix
{
    Bits keep[3], zero[3];

    [[nodiscard]] static V pick (V v, Bits keep, Bits zero) noexcept { return (V) (((Bits) v & keep) | zero); }

    __attribute__ ((always_inline)) V apply (V frame, V y, V swapped) const noexcept
    {
        return ((frame + pick (y, keep[0], zero[0])) + pick (swapped, keep[1], zero[1])) + pick (y, keep[2], zero[2]);
    }
};

inline Mix<Frame, FrameBits> loadMix (const unsigned* masks) noexcept
{
    Mix<Frame, FrameBits> mix;
    for (int i = 0; i < 3; ++i)
    {
        mix.keep[i] = load<FrameBits> (masks + 4 * i);
        mix.zero[i] = ~mix.keep[i] & 0x80000000u;
    }
    return mix;
}

inline Frame swapPairsOf (Frame v) noexcept { return __builtin_shufflevector (v, v, 2, 3, 0, 1); }

void filterScaledKernel (const float* coefficients, float* state, const float* in, const float* scale, float* out,
                         const unsigned* masks, int n) noexcept
{
    auto bank = loadBank (coefficients, state);
    if (masks == nullptr)
    {
        for (int k = 0; k < n; ++k)
            store (out + 4 * k, bank.process (load<Frame> (in + 4 * k)) * load<Frame> (scale + 4 * k));
    }
    else
    {
        const auto mix = loadMix (masks);
        for (int k = 0; k < n; ++k)
        {
            const auto y = bank.process (load<Frame> (in + 4 * k)) * load<Frame> (scale + 4 * k);
            store (out + 4 * k, mix.apply (load<Frame> (out + 4 * k), y, swapPairsOf (y)));
        }
    }
    storeState (bank, state);
}

void filterScaledPairKernel (const float* coefficientsA, float* stateA, const float* inA, const float* scaleA,
                             float* outA, const unsigned* masksA, const float* coefficientsB, float* stateB,
                             const float* inB, const float* scaleB, float* outB, const unsigned* masksB, int n) noexcept
{
    if (masksA == nullptr || masksB == nullptr)
    {
        filterScaledKernel (coefficientsA, stateA, inA, scaleA, outA, masksA, n);
        filterScaledKernel (coefficientsB, stateB, inB, scaleB, outB, masksB, n);
        return;
    }
#if KERNEL_WIDTH == 8
    using Bits8 = unsigned __attribute__ ((vector_size (32)));
    const auto mixA = loadMix (masksA), mixB = loadMix (masksB);
    Mix<Frame8, Bits8> mix;
    for (int i = 0; i < 3; ++i)
    {
        mix.keep[i] = __builtin_shufflevector (mixA.keep[i], mixB.keep[i], 0, 1, 2, 3, 4, 5, 6, 7);
        mix.zero[i] = __builtin_shufflevector (mixA.zero[i], mixB.zero[i], 0, 1, 2, 3, 4, 5, 6, 7);
    }
    auto both = joinBanks (loadBank (coefficientsA, stateA), loadBank (coefficientsB, stateB));
    for (int k = 0; k < n; ++k)
    {
        const auto x = join (load<Frame> (inA + 4 * k), load<Frame> (inB + 4 * k));
        const auto y = both.process (x) * join (load<Frame> (scaleA + 4 * k), load<Frame> (scaleB + 4 * k));
        const auto frames = join (load<Frame> (outA + 4 * k), load<Frame> (outB + 4 * k));
        const auto mixed = mix.apply (frames, y, __builtin_shufflevector (y, y, 2, 3, 0, 1, 6, 7, 4, 5));
        store (outA + 4 * k, lowFrame (mixed));
        store (outB + 4 * k, highFrame (mixed));
    }
    splitState (both, stateA, stateB);
#else
    auto a = loadBank (coefficientsA, stateA);
    auto b = loadBank (coefficientsB, stateB);
    const auto mixA = loadMix (masksA), mixB = loadMix (masksB);
    for (int k = 0; k < n; ++k)
    {
        const auto ya = a.process (load<Frame> (inA + 4 * k)) * load<Frame> (scaleA + 4 * k);
        const auto yb = b.process (load<Frame> (inB + 4 * k)) * load<Frame> (scaleB + 4 * k);
        store (outA + 4 * k, mixA.apply (load<Frame> (outA + 4 * k), ya, swapPairsOf (ya)));
        store (outB + 4 * k, mixB.apply (load<Frame> (outB + 4 * k), yb, swapPairsOf (yb)));
    }
    storeState (a, stateA);
    storeState (b, stateB);
#endif
}

void equaliseKernel (const float* shelfCoefficients, float* shelfState, const float* midCoefficients, float* midState,
                     const float* gain, float* frames, int n) noexcept
{
    auto shelf = loadBank (shelfCoefficients, shelfState);
    auto mid = loadBank (midCoefficients, midState);
    const auto g = load<Frame> (gain);
    for (int k = 0; k < n; ++k)
        store (frames + 4 * k, mid.process (shelf.process (load<Frame> (frames + 4 * k))) * g);
    storeState (shelf, shelfState);
    storeState (mid, midState);
}

void equalisePairKernel (const float* shelfCoefficientsA, float* shelfStateA, const float* midCoefficientsA,
                         float* midStateA, const float* gainA, float* framesA, const float* shelfCoefficientsB,
                         float* shelfStateB, const float* midCoefficientsB, float* midStateB, const float* gainB,
                         float* framesB, int n) noexcept
{
#if KERNEL_WIDTH == 8
    auto shelf = joinBanks (loadBank (shelfCoefficientsA, shelfStateA), loadBank (shelfCoefficientsB, shelfStateB));
    auto mid = joinBanks (loadBank (midCoefficientsA, midStateA), loadBank (midCoefficientsB, midStateB));
    const auto g = join (load<Frame> (gainA), load<Frame> (gainB));
    for (int k = 0; k < n; ++k)
    {
        const auto y =
            mid.process (shelf.process (join (load<Frame> (framesA + 4 * k), load<Frame> (framesB + 4 * k)))) * g;
        store (framesA + 4 * k, lowFrame (y));
        store (framesB + 4 * k, highFrame (y));
    }
    splitState (shelf, shelfStateA, shelfStateB);
    splitState (mid, midStateA, midStateB);
#else
    auto shelfA = loadBank (shelfCoefficientsA, shelfStateA);
    auto midA = loadBank (midCoefficientsA, midStateA);
    auto shelfB = loadBank (shelfCoefficientsB, shelfStateB);
    auto midB = loadBank (midCoefficientsB, midStateB);
    const auto gA = load<Frame> (gainA);
    const auto gB = load<Frame> (gainB);
    for (int k = 0; k < n; ++k)
    {
        store (framesA + 4 * k, midA.process (shelfA.process (load<Frame> (framesA + 4 * k))) * gA);
        store (framesB + 4 * k, midB.process (shelfB.process (load<Frame> (framesB + 4 * k))) * gB);
    }
    storeState (shelfA, shelfStateA);
    storeState (midA, midStateA);
    storeState (shelfB, shelfStateB);
    storeState (midB, midStateB);
#endif
}

void fadeFramesKernel (const float* gains, float* frames, int n) noexcept
{
    for (int k = 0; k < n; ++k)
    {
        store (frames + 4 * k, load<Frame> (frames + 4 * k) * gains[k]);
    }
}

// A voice without layers (or without a fade) beside one with them: silent input that joins
// with no lane (adding -0 leaves every value as it is), and gains of exactly 1.
constexpr int mostOutputSamples = 256;
const float silentFrames[4 * mostOutputSamples] = {};
const unsigned joinNothing[12] = {};

struct Ones
{
    float values[mostOutputSamples];
    constexpr Ones() noexcept
        : values{}
    {
        for (auto& v : values)
            v = 1.0f;
    }
};
constexpr Ones unitGains{};

// The hi-shelf and the mid EQ in series, as two banks but with the mid's inputs taken from
// the shelf's outputs (the same values), so that a loop carries fewer registers.
template <typename V>
struct Equaliser
{
    V sb0, sb1, sb2, sMinusA1, sMinusA2;
    V mb0, mb1, mb2, mMinusA1, mMinusA2;
    V x1, x2, s1, s2, m1, m2;

    Equaliser (const Bank<V>& shelf, const Bank<V>& mid) noexcept
        : sb0 (shelf.b0)
        , sb1 (shelf.b1)
        , sb2 (shelf.b2)
        , sMinusA1 (shelf.minusA1)
        , sMinusA2 (shelf.minusA2)
        , mb0 (mid.b0)
        , mb1 (mid.b1)
        , mb2 (mid.b2)
        , mMinusA1 (mid.minusA1)
        , mMinusA2 (mid.minusA2)
        , x1 (shelf.x1)
        , x2 (shelf.x2)
        , s1 (shelf.y1)
        , s2 (shelf.y2)
        , m1 (mid.y1)
        , m2 (mid.y2)
    {
    }

    __attribute__ ((always_inline)) V process (V x) noexcept
    {
        const V s = mulAdd (sMinusA1, s1, mulAdd (sb0, x, mulAdd (sMinusA2, s2, mulAdd (sb2, x2, sb1 * x1))));
        const V m = mulAdd (mMinusA1, m1, mulAdd (mb0, s, mulAdd (mMinusA2, m2, mulAdd (mb2, s2, mb1 * s1))));
        x2 = x1;
        x1 = x;
        s2 = s1;
        s1 = s;
        m2 = m1;
        m1 = m;
        return m;
    }

    // The two banks' states: the mid's inputs are the shelf's outputs.
    void states (Bank<V>& shelf, Bank<V>& mid) const noexcept
    {
        shelf.x1 = x1;
        shelf.x2 = x2;
        shelf.y1 = s1;
        shelf.y2 = s2;
        mid.x1 = s1;
        mid.x2 = s2;
        mid.y1 = m1;
        mid.y2 = m2;
    }
};

template <bool layers, bool fade>
void outputSingle (const OutputLanes& v, int n) noexcept
{
    auto layer = layers ? loadBank (v.layerCoefficients, v.layerState) : Bank<Frame>{};
    const auto mix = loadMix (layers ? v.layerMix : joinNothing);
    auto shelf = loadBank (v.shelfCoefficients, v.shelfState);
    auto mid = loadBank (v.midCoefficients, v.midState);
    Equaliser<Frame> equaliser (shelf, mid);
    const auto gain = load<Frame> (v.velocityGain);
    float* const frames = v.frames;
    for (int k = 0; k < n; ++k)
    {
        auto frame = load<Frame> (frames + 4 * k);
        if constexpr (layers)
        {
            const auto y = layer.process (load<Frame> (v.layerIn + 4 * k)) * load<Frame> (v.layerScale + 4 * k);
            frame = mix.apply (frame, y, swapPairsOf (y));
        }
        if constexpr (fade)
            frame = frame * v.fadeGains[k];
        store (frames + 4 * k, equaliser.process (frame) * gain);
    }
    if constexpr (layers)
        storeState (layer, v.layerState);
    equaliser.states (shelf, mid);
    storeState (shelf, v.shelfState);
    storeState (mid, v.midState);
}

template <bool layers, bool fade>
void outputPair (const OutputLanes& a, const OutputLanes& b, int n) noexcept
{
#if KERNEL_WIDTH == 8
    using Bits8 = unsigned __attribute__ ((vector_size (32)));
    float spareState[16] = {};
    const auto layerOf = [&spareState] (const OutputLanes& v) {
        return v.layerIn != nullptr ? loadBank (v.layerCoefficients, v.layerState)
                                    : loadBank (silentFrames, spareState);
    };
    auto layer = joinBanks (layerOf (a), layerOf (b));
    const auto mixA = loadMix (a.layerIn != nullptr ? a.layerMix : joinNothing);
    const auto mixB = loadMix (b.layerIn != nullptr ? b.layerMix : joinNothing);
    Mix<Frame8, Bits8> mix;
    for (int i = 0; i < 3; ++i)
    {
        mix.keep[i] = __builtin_shufflevector (mixA.keep[i], mixB.keep[i], 0, 1, 2, 3, 4, 5, 6, 7);
        mix.zero[i] = __builtin_shufflevector (mixA.zero[i], mixB.zero[i], 0, 1, 2, 3, 4, 5, 6, 7);
    }
    const float* inA = a.layerIn != nullptr ? a.layerIn : silentFrames;
    const float* inB = b.layerIn != nullptr ? b.layerIn : silentFrames;
    const float* scaleA = a.layerIn != nullptr ? a.layerScale : silentFrames;
    const float* scaleB = b.layerIn != nullptr ? b.layerScale : silentFrames;
    const float* fadeA = a.fadeGains != nullptr ? a.fadeGains : unitGains.values;
    const float* fadeB = b.fadeGains != nullptr ? b.fadeGains : unitGains.values;
    auto shelf = joinBanks (loadBank (a.shelfCoefficients, a.shelfState), loadBank (b.shelfCoefficients, b.shelfState));
    auto mid = joinBanks (loadBank (a.midCoefficients, a.midState), loadBank (b.midCoefficients, b.midState));
    Equaliser<Frame8> equaliser (shelf, mid);
    const auto gain = join (load<Frame> (a.velocityGain), load<Frame> (b.velocityGain));
    float* const framesA = a.frames;
    float* const framesB = b.frames;
    for (int k = 0; k < n; ++k)
    {
        auto frame = join (load<Frame> (framesA + 4 * k), load<Frame> (framesB + 4 * k));
        if constexpr (layers)
        {
            const auto y = layer.process (join (load<Frame> (inA + 4 * k), load<Frame> (inB + 4 * k)))
                           * join (load<Frame> (scaleA + 4 * k), load<Frame> (scaleB + 4 * k));
            frame = mix.apply (frame, y, __builtin_shufflevector (y, y, 2, 3, 0, 1, 6, 7, 4, 5));
        }
        if constexpr (fade)
        {
            const float ga = fadeA[k], gb = fadeB[k];
            frame = frame * Frame8{ ga, ga, ga, ga, gb, gb, gb, gb };
        }
        const auto y = equaliser.process (frame) * gain;
        store (framesA + 4 * k, lowFrame (y));
        store (framesB + 4 * k, highFrame (y));
    }
    equaliser.states (shelf, mid);
    if constexpr (layers)
    {
        float stateA[16], stateB[16];
        splitState (layer, stateA, stateB);
        if (a.layerIn != nullptr)
            __builtin_memcpy (a.layerState, stateA, sizeof (stateA));
        if (b.layerIn != nullptr)
            __builtin_memcpy (b.layerState, stateB, sizeof (stateB));
    }
    splitState (shelf, a.shelfState, b.shelfState);
    splitState (mid, a.midState, b.midState);
#else
    // Without eight lanes, one voice after the other.
    outputSingle<layers, fade> (a, n);
    outputSingle<layers, fade> (b, n);
#endif
}

void outputStagesKernel (const OutputLanes* voices, int numVoices, int n) noexcept
{
    const auto& a = voices[0];
    if (numVoices == 1)
    {
        if (a.layerIn != nullptr)
            a.fadeGains != nullptr ? outputSingle<true, true> (a, n) : outputSingle<true, false> (a, n);
        else
            a.fadeGains != nullptr ? outputSingle<false, true> (a, n) : outputSingle<false, false> (a, n);
        return;
    }
    const auto& b = voices[1];
#if KERNEL_WIDTH == 8
    const bool layers = a.layerIn != nullptr || b.layerIn != nullptr;
    const bool fade = a.fadeGains != nullptr || b.fadeGains != nullptr;
    if (layers)
        fade ? outputPair<true, true> (a, b, n) : outputPair<true, false> (a, b, n);
    else
        fade ? outputPair<false, true> (a, b, n) : outputPair<false, false> (a, b, n);
#else
    outputStagesKernel (&a, 1, n);
    outputStagesKernel (&b, 1, n);
#endif
}

float scaleAndPeakKernel (float* samples, float gain, int n) noexcept
{
    constexpr float largest = 3.40282347e+38f;
    const auto clamp = [gain] (Floats x)
    {
        const auto scaled = x * gain;
        const auto below = scaled < largest ? scaled : broadcastFloat (largest);
        return below > -largest ? below : broadcastFloat (-largest);
    };
    Floats peak{};
    int k = 0;
    for (; k + width <= n; k += width)
    {
        const auto y = clamp (load<Floats> (samples + k));
        store (samples + k, y);
        const auto magnitude = absolute (y);
        peak = magnitude > peak ? magnitude : peak;
    }
    float result = 0.0f;
    for (int i = 0; i < width; ++i)
        result = peak[i] > result ? peak[i] : result;
    for (; k < n; ++k)
    {
        const float y = clamp (broadcastFloat (samples[k]))[0];
        samples[k] = y;
        const float magnitude = __builtin_fabsf (y);
        result = magnitude > result ? magnitude : result;
    }
    return result;
}

void layerScalesKernel (const double* time, const float* decay, const float* gain, float* frames, int n) noexcept
{
    const float inverse1 = 1.0f / decay[0], inverse2 = 1.0f / decay[1];
    const auto one = 1.0f;
    for (int k = 0; k < n; k += halfWidth)
    {
        const auto t = __builtin_convertvector(load<Doubles> (time + k), HalfFloats);
        const auto falling1 = one - t * inverse1;
        const auto falling2 = one - t * inverse2;
        const auto s1 = (t > decay[0] ? HalfFloats{} : falling1) * gain[0];
        const auto s2 = (t > decay[1] ? HalfFloats{} : falling2) * gain[1];
#if KERNEL_WIDTH == 8
        const auto both = __builtin_shufflevector (s1, s2, 0, 1, 2, 3, 4, 5, 6, 7);
        store (frames + 4 * k, __builtin_shufflevector (both, both, 0, 0, 4, 4, 1, 1, 5, 5));
        store (frames + 4 * k + 8, __builtin_shufflevector (both, both, 2, 2, 6, 6, 3, 3, 7, 7));
#else
        const auto both = __builtin_shufflevector (s1, s2, 0, 1, 2, 3);
        store (frames + 4 * k, __builtin_shufflevector (both, both, 0, 0, 2, 2));
        store (frames + 4 * k + 4, __builtin_shufflevector (both, both, 1, 1, 3, 3));
#endif
    }
}

int gatherFramesKernel (const float* a, const float* b, const float* c, const float* d, float* frames, int n) noexcept
{
    const auto four = [] (const float* source, int k)
    { return source != nullptr ? load<Frame> (source + k) : Frame{}; };
    int k = 0;
    for (; k + 4 <= n; k += 4)
    {
        const auto ra = four (a, k), rb = four (b, k), rc = four (c, k), rd = four (d, k);
        const auto ab01 = __builtin_shufflevector (ra, rb, 0, 4, 1, 5);
        const auto ab23 = __builtin_shufflevector (ra, rb, 2, 6, 3, 7);
        const auto cd01 = __builtin_shufflevector (rc, rd, 0, 4, 1, 5);
        const auto cd23 = __builtin_shufflevector (rc, rd, 2, 6, 3, 7);
        store (frames + 4 * k, __builtin_shufflevector (ab01, cd01, 0, 1, 4, 5));
        store (frames + 4 * k + 4, __builtin_shufflevector (ab01, cd01, 2, 3, 6, 7));
        store (frames + 4 * k + 8, __builtin_shufflevector (ab23, cd23, 0, 1, 4, 5));
        store (frames + 4 * k + 12, __builtin_shufflevector (ab23, cd23, 2, 3, 6, 7));
    }
    return k;
}

void addFramesKernel (const float* frames, float* const* channels, int numChannels, int n) noexcept
{
    int k = 0;
    for (; k + 4 <= n; k += 4)
    {
        const auto f0 = load<Frame> (frames + 4 * k), f1 = load<Frame> (frames + 4 * k + 4);
        const auto f2 = load<Frame> (frames + 4 * k + 8), f3 = load<Frame> (frames + 4 * k + 12);
        const auto low01 = __builtin_shufflevector (f0, f1, 0, 4, 1, 5);
        const auto low23 = __builtin_shufflevector (f2, f3, 0, 4, 1, 5);
        const Frame channel[2] = { __builtin_shufflevector (low01, low23, 0, 1, 4, 5),
                                   __builtin_shufflevector (low01, low23, 2, 3, 6, 7) };
        for (int ch = 0; ch < 2; ++ch)
            store (channels[ch] + k, load<Frame> (channels[ch] + k) + channel[ch]);
        if (numChannels == 4)
        {
            const auto high01 = __builtin_shufflevector (f0, f1, 2, 6, 3, 7);
            const auto high23 = __builtin_shufflevector (f2, f3, 2, 6, 3, 7);
            const Frame attack[2] = { __builtin_shufflevector (high01, high23, 0, 1, 4, 5),
                                      __builtin_shufflevector (high01, high23, 2, 3, 6, 7) };
            for (int ch = 0; ch < 2; ++ch)
                store (channels[ch + 2] + k, load<Frame> (channels[ch + 2] + k) + attack[ch]);
        }
    }
    for (; k < n; ++k)
        for (int ch = 0; ch < numChannels; ++ch)
            channels[ch][k] += frames[4 * k + ch];
}

constexpr VoiceKernels kernelTable{ KERNEL_NAME,         cosineKernel,       exponentialKernel,      powerKernel,
                                    saturateKernel,      postSaturateKernel, origPitchKernel,        deepDropKernel,
                                    highPassLimitKernel, filterScaledKernel, filterScaledPairKernel, equaliseKernel,
                                    equalisePairKernel,  layerScalesKernel,  gatherFramesKernel,     addFramesKernel,
                                    fadeFramesKernel,    outputStagesKernel, scaleAndPeakKernel };
