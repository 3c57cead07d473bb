// Vector types of the kernel's width, loads and stores at any alignment, fused multiply-adds,
// maxima, broadcasts, the halves of a vector as doubles, and a loop over whole vectors.
// Included by VoiceKernelsImpl.inl only.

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

// a > b ? a : b in each lane (b where either is NaN), as the processor's max instruction
// gives it: a running maximum then waits one instruction per step, where a compare and a
// select through AVX-512's mask registers would take several.
inline Floats larger (Floats a, Floats b) noexcept
{
#if KERNEL_WIDTH == 8
    return _mm256_max_ps (a, b);
#else
    return _mm_max_ps (a, b);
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
