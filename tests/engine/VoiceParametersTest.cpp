/*
 * Checks that VoiceParameters, filled by readFrom from a ProcessorParameterStore, gives back what
 * the store's ramps and values give once passed through VoiceParameters::confine. BuiltStore sets
 * up a store as the engine does. Each test then calls setValue, then prepareBlock, and only then
 * readFrom, because the voices' copy is taken once per block. A live copy reads ramps per sample,
 * while an offline copy reads plain values everywhere. Both are checked against non-finite and
 * out-of-range stored values.
 */
#include "engine/VoiceParameters.h"
#include "params/GuiDocument.h"
#include "params/ProcessorParameterStore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// The voices' copy of the store: what they read from it must be what reading the store
// itself gave, sample for sample, so that the kick does not change by a bit.
namespace
{
// A store built from the shipped configuration, with those values made its defaults and its ramps
// resting on them, so no glide is under way before a test sets a value.
struct BuiltStore
{
    ProcessorParameterStore store;
    BuiltStore()
    {
        store.buildFromDocument (getXmlConfiguration());
        store.copyValuesToDefaults();
        store.snapRampsToValues();
    }
};
} // namespace

TEST (VoiceParameters, LiveVoicesReadTheStoresRampsSampleForSample)
{
    struct Glide
    {
        const char* name;
        float from, to;
        int blockSize;
    };
    // In the last glide the span from -3e38 to 3e38 is 6e38, past the largest float (about
    // 3.4e38), so the copy must match the store even where a step taken as a float difference
    // would overflow.
    const Glide glides[]{
        { "a knob turned", 100.0f, 50.0f, 256 },
        { "a knob at rest", 20.0f, 20.0f, 64 },
        { "one-sample blocks", 3.0f, 7.0f, 1 },
        { "far-apart stored values overflow the float step", -3.0e38f, 3.0e38f, 1000 },
    };

    for (const auto& [name, from, to, blockSize] : glides)
    {
        SCOPED_TRACE (name);
        BuiltStore built;
        auto& store = built.store;
        VoiceParameters parameters (true);
        for (const auto n : VoiceParameters::rampedParameters)
            store.setValue (n, from);
        store.prepareBlock (blockSize);
        store.prepareBlock (blockSize); // the ramp now rests on `from`
        for (const auto n : VoiceParameters::rampedParameters)
            store.setValue (n, to);
        // Only this third block glides from `from` to `to`, and readFrom comes after it is
        // prepared, as a voice reads it.
        store.prepareBlock (blockSize);

        parameters.readFrom (store);
        for (const auto n : VoiceParameters::rampedParameters)
            for (int k = 0; k < blockSize; ++k)
                ASSERT_EQ (parameters.ramped (n, k), VoiceParameters::confine (n, store.getRampedValue (n, k)))
                    << "parameter " << (int) n << ", sample " << k;

        // A value set during the block moves the plain values read next, not this block's glide.
        store.setValue (Param::bodyDecay, from);
        parameters.readFrom (store);
        EXPECT_EQ (parameters.ramped (Param::bodyDecay, blockSize - 1),
                   VoiceParameters::confine (Param::bodyDecay, store.getRampedValue (Param::bodyDecay, blockSize - 1)));
        EXPECT_EQ (parameters.plain (Param::bodyDecay), VoiceParameters::confine (Param::bodyDecay, from));
    }
}

TEST (VoiceParameters, EveryStoredValueReadsFiniteAndSwitchesReadAsTheStoreSaysThem)
{
    BuiltStore built;
    auto& store = built.store;
    // Per the checks below, NaN reads as 0, infinity as a finite value above 1e5 and -1e30 as one
    // below -100, while 0.25 for tweaksCut, being in range, is kept.
    store.setValue (Param::bodyDecay, std::numeric_limits<float>::quiet_NaN());
    store.setValue (Param::bodyStart, std::numeric_limits<float>::infinity());
    store.setValue (Param::tweaksEqGain, -std::numeric_limits<float>::infinity());
    store.setValue (Param::bodyDeep, -1.0e30f);
    store.setValue (Param::tweaksCut, 0.25f);
    store.setValue (Param::bodyBody, 1.0f);
    // 0.5 sits on the switch threshold: the check compares strictly above 0.5, so attackSolo reads
    // off while bodyBody at 1.0 reads on.
    store.setValue (Param::attackSolo, 0.5f);
    store.prepareBlock (32);

    for (const bool live : { true, false })
    {
        SCOPED_TRACE (live ? "live" : "offline");
        VoiceParameters parameters (live);
        parameters.readFrom (store);
        // Only readsRamps follows the constructor's flag; the per-parameter checks below hold for
        // both copies.
        EXPECT_EQ (parameters.readsRamps(), live);
        for (int n = 0; n < Param::count; ++n)
        {
            const auto number = (Param::Number) n;
            EXPECT_TRUE (std::isfinite (parameters.plain (number))) << n;
            EXPECT_EQ (parameters.plain (number), VoiceParameters::confine (number, store.getValue (n))) << n;
            EXPECT_EQ (parameters.plainIsOn (number), store.getValue (n) > 0.5f) << n;
        }
        EXPECT_EQ (parameters.plain (Param::bodyDecay), 0.0f);
        EXPECT_EQ (parameters.plain (Param::tweaksCut), 0.25f); // in range: unchanged
        EXPECT_GT (parameters.plain (Param::bodyStart), 1.0e5f);
        EXPECT_LT (parameters.plain (Param::bodyDeep), -1.0e2f);

        // Offline voices read the plain values wherever a live one glides.
        if (! live)
            for (const auto n : VoiceParameters::rampedParameters)
                EXPECT_EQ (parameters.ramped (n, 31), parameters.plain (n)) << (int) n;
    }
}
