// Banks of biquads run side by side: the layers' filters and the equaliser of one voice or of
// two at once. Included by VoiceKernelsImpl.inl only.

// Each biquad as y = ((b1 x1 + b2 x2 - a2 y2) + b0 x) - a1 y1: the terms of earlier samples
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
