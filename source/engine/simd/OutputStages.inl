// From a voice's chunk to the host's channels: the fade, the equaliser in series with the
// layers, the master gain with its peak, the layers' envelopes and the mix into the buses.
// Included by VoiceKernelsImpl.inl only.

void fadeFramesKernel (const float* gains, float* frames, int n) noexcept
{
    for (int k = 0; k < n; ++k)
    {
        store (frames + 4 * k, load<Frame> (frames + 4 * k) * gains[k]);
    }
}

// A voice without layers (or without a fade) beside one with them: silent input that joins
// with no lane (adding -0 leaves every value as it is), and gains of exactly 1.
constexpr int mostOutputSamples = VoiceKernels::mostOutputSamples;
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
        peak = larger (magnitude, peak);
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

template <bool two>
void addFrames (const float* frames, const float* more, float* const* channels, int numChannels, int n) noexcept
{
    const auto frameAt = [frames, more] (int i)
    {
        const auto f = load<Frame> (frames + i);
        if constexpr (two)
            return f + load<Frame> (more + i);
        else
            return f;
    };
    int k = 0;
    for (; k + 4 <= n; k += 4)
    {
        const auto f0 = frameAt (4 * k), f1 = frameAt (4 * k + 4);
        const auto f2 = frameAt (4 * k + 8), f3 = frameAt (4 * k + 12);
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
            channels[ch][k] += two ? frames[4 * k + ch] + more[4 * k + ch] : frames[4 * k + ch];
}

void addFramesKernel (const float* frames, const float* more, float* const* channels, int numChannels, int n) noexcept
{
    more != nullptr ? addFrames<true> (frames, more, channels, numChannels, n)
                    : addFrames<false> (frames, nullptr, channels, numChannels, n);
}
