// e^x, ln x, cos x and x^y on whole vectors, and the kernels that apply them to runs. Included
// by VoiceKernelsImpl.inl only.

// Round to the nearest integer (|x| < 2^51) by adding and removing 1.5 * 2^52; the integer
// is also left in the low bits of the sum.
constexpr double roundingShift = 6755399441055744.0;
// The same in single precision (|x| < 2^22).
constexpr float singleRoundingShift = 12582912.0f;

inline Floats absolute (Floats v) noexcept { return (Floats) ((Bits) v & 0x7fffffff); }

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

// cos (x) for |x| < 2^18: Cody-Waite reduction by pi/2 in double precision, in two parts
// (the first with few enough bits that k times it is exact), so that the reduced angle is
// accurate to single precision even next to the zeros of the cosine; then the sine or
// cosine polynomial of the quadrant on [-pi/4, pi/4] in single precision (each within an
// ulp). With fused multiply-adds, vectors of smaller angles reduce in single precision.
inline Doubles reduceByHalfPi (Doubles x, Doubles& k) noexcept
{
    constexpr double twoOverPi = 0.63661977236758134308;
    constexpr double halfPiHigh = 1.57079632673412561417e+00;
    constexpr double halfPiLow = 6.07710050650619224932e-11;
    k = (x * twoOverPi + roundingShift) - roundingShift;
    const auto r = x - k * halfPiHigh;
    return r - k * halfPiLow;
}

// cos (r), -sin (r), -cos (r) or sin (r) by the quadrant's two low bits, from the angle r
// reduced into [-pi/4, pi/4].
inline Floats cosineOfReduced (Floats r, Bits quadrant) noexcept
{
    const auto z = r * r;
    auto c = mulAdd (broadcastFloat (2.443315711809948e-5f), z, broadcastFloat (-1.388731625493765e-3f));
    c = mulAdd (c, z, broadcastFloat (4.166664568298827e-2f));
    const auto cosR = mulAdd (c, z * z, mulAdd (z, broadcastFloat (-0.5f), broadcastFloat (1.0f)));
    auto sn = mulAdd (broadcastFloat (-1.9515295891e-4f), z, broadcastFloat (8.3321608736e-3f));
    sn = mulAdd (sn, z, broadcastFloat (-1.6666654611e-1f));
    const auto sinR = mulAdd (sn, z * r, r);

    const auto value = (quadrant & 1) != 0 ? sinR : cosR;
    return ((quadrant + 1) & 2) != 0 ? -value : value;
}

#if KERNEL_FMA && KERNEL_WIDTH == 8
// Below this magnitude (the oscillator's angles, and three times them, stay below 40) the
// reduction runs in single precision: pi/2 as three floats (72 bits), each product exact
// inside its fused multiply-add, so that the reduced angle is within an ulp even next to the
// zeros of the cosine.
constexpr float singleReductionLimit = 128.0f;

inline bool allBelowSingleReductionLimit (Floats x) noexcept
{
    return _mm256_movemask_ps ((__m256) (absolute (x) < singleReductionLimit)) == 0xff;
}

inline Floats cosineReducedInSingle (Floats x) noexcept
{
    constexpr float twoOverPi = 0.636619772f;
    const auto shifted = mulAdd (x, broadcastFloat (twoOverPi), broadcastFloat (singleRoundingShift));
    const auto k = shifted - singleRoundingShift;
    auto r = mulAdd (-k, broadcastFloat (1.57079637050628662109375f), x);
    r = mulAdd (-k, broadcastFloat (-4.37113882867379300296e-08f), r);
    r = mulAdd (-k, broadcastFloat (-1.71512451000588190e-15f), r);
    return cosineOfReduced (r, (Bits) shifted - (Bits) broadcastFloat (singleRoundingShift));
}
#endif

inline Floats cosineSingle (Floats x) noexcept
{
#if KERNEL_FMA && KERNEL_WIDTH == 8
    if (allBelowSingleReductionLimit (x))
        return cosineReducedInSingle (x);
#endif
    Doubles kLow, kHigh;
    const auto rLow = reduceByHalfPi (lowHalf (x), kLow);
    const auto rHigh = reduceByHalfPi (highHalf (x), kHigh);
    const auto r = joinHalves (rLow, rHigh);
    const auto quadrant =
        (Bits) (joinHalves (kLow, kHigh) + singleRoundingShift) - (Bits) broadcastFloat (singleRoundingShift);
    return cosineOfReduced (r, quadrant);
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
    const auto x = -magnitude;
    const auto shifted = mulAdd (x, broadcastFloat (log2e), broadcastFloat (singleRoundingShift));
    const auto n = shifted - singleRoundingShift;
    auto r = mulAdd (n, broadcastFloat (-0.693359375f), x);
    r = mulAdd (n, broadcastFloat (2.12194440e-4f), r);

    auto p = mulAdd (broadcastFloat (1.9875691500e-4f), r, broadcastFloat (1.3981999507e-3f));
    p = mulAdd (p, r, broadcastFloat (8.3334519073e-3f));
    p = mulAdd (p, r, broadcastFloat (4.1665795894e-2f));
    p = mulAdd (p, r, broadcastFloat (1.6666665459e-1f));
    p = mulAdd (p, r, broadcastFloat (5.0000001201e-1f));
    p = mulAdd (p, r * r, r + 1.0f);

    const auto scale = (Floats) (((Bits) shifted - (Bits) broadcastFloat (singleRoundingShift) + 127) << 23);
    return magnitude > 87.3365f ? Floats{} : p * scale;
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
