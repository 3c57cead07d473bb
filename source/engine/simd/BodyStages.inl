// The body's per-sample stages that are not filters: the saturating drives, the two pitch
// curves and the high-pass limit of the body's frequency. Included by VoiceKernelsImpl.inl only.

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
