/*
 * Checks the processor as the host sees it. It covers the 34 automatable parameters and the order
 * of their slots, and how host writes map to stored values through the skew. It also covers the
 * processor's name, MIDI flags, programs, buses, channel names and which bus layouts it accepts. A
 * table gives each slot's store key and host name. The first test compares every JUCE parameter
 * with the store's view of the same slot.
 */
#include "core/processor/VellmarkKick7702AudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
// One row of the host table: where the parameter sits, its key in the store and its host name.
struct SlotName
{
    // Index into the processor's parameter list.
    int slot;
    const char* key;
    // The name getName is expected to return.
    const char* hostName;
};

// The host's parameter list, in automation order.
constexpr SlotName hostSlots[]{
    { 0, "attackoverlay_enable1", "Attack Enable" },
    { 1, "attack_highpass", "Attack HPF" },
    { 2, "attack_decay", "Attack Decay" },
    { 3, "attack_gain", "Attack Gain" },
    { 4, "body_body", "Body Enable" },
    { 5, "body_attack", "Body Attack" },
    { 6, "body_hold", "Body Hold" },
    { 7, "body_decay", "Body Decay" },
    { 8, "body_deep", "Body Deep" },
    { 9, "body_curve", "Body Curve" },
    { 10, "body_start", "Body Pitch Start" },
    { 11, "body_pitchdecay", "Body Pitch Decay" },
    { 12, "body_end", "Body Pitch End" },
    { 13, "tweaks_time", "Shaper A Position" },
    { 14, "tweaks_width", "Shaper A Width" },
    { 15, "tweaks_cut", "Shaper A Cut" },
    { 16, "waveform_drive", "Drive" },
    { 17, "tweaks_hpf", "High Pass" },
    { 18, "tweaks_attackpitch", "Sample Pitch" },
    { 19, "tweaks_velsens", "Vel Sens" },
    { 20, "tweaks_bodygain", "Body Gain" },
    { 21, "master_level", "Master Level" },
    { 22, "master_oneshot", "One Shot Enable" },
    { 23, "tweaks_punch", "Shaper B Punch" },
    { 24, "tweaks_toughchirp", "Tune Attack" },
    { 25, "tweaks_eqgain", "EQ Gain" },
    { 26, "tweaks_eqfreq", "EQ Frequency" },
    { 27, "tweaks_hishelf", "EQ Hi Shelf" },
    { 28, "waveform_phase", "Phase" },
    { 29, "attackoverlay_enable2", "Sample 2 Enable" },
    { 30, "attack2_highpass", "Sample 2 HPF" },
    { 31, "attack2_decay", "Sample 2 Decay" },
    { 32, "attack2_gain", "Sample 2 Gain" },
    { 33, "tweaks_attack2pitch", "Sample 2 Pitch" },
};
} // namespace

TEST (ProcessorHostView, OffersTheThirtyFourAutomatableParametersInSlotOrder)
{
    VellmarkKick7702AudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // Stops here if the count is wrong, before the table indexes past the end.
    ASSERT_EQ (parameters.size(), 34);

    const auto& store = processor.getParameterStore();
    for (const auto& expected : hostSlots)
    {
        const auto* parameter = parameters[expected.slot];
        // A limit of 100 characters is long enough that no name is shortened.
        EXPECT_EQ (parameter->getName (100), juce::String (expected.hostName)) << expected.slot;
        // Goes slot to parameter number to key, so the store's slot map must agree with the table.
        EXPECT_EQ (store.getKey (store.getParameterNumberOfSlot (expected.slot)), juce::String (expected.key));
        EXPECT_EQ (parameter->getValue(), store.getParameter (expected.slot));
        EXPECT_EQ (parameter->getDefaultValue(), store.getParameterDefaultValue (expected.slot));
        // Value, default and text come from the store for the same slot.
        EXPECT_EQ (parameter->getText (parameter->getValue(), 100), store.getParameterText (expected.slot));
        const auto text = parameter->getText (parameter->getValue(), 100);
        // Text turned back into a value gives the same text again.
        EXPECT_EQ (parameter->getText (parameter->getValueForText (text), 100), text);
    }
    // Slot 34 is one past the last slot.
    EXPECT_EQ (store.getParameterName (34), "Unknown");
}

TEST (ProcessorHostView, HostWritesMoveTheStoredValueAlongTheSkew)
{
    VellmarkKick7702AudioProcessor processor;
    auto& store = processor.getParameterStore();
    const auto slot = store.getSlotOfParameter (Param::bodyDecay);
    auto* parameter = processor.getParameters()[slot];

    const auto lo = store.getMinimum (Param::bodyDecay);
    const auto hi = store.getMaximum (Param::bodyDecay);
    const auto skew = store.getSkew (Param::bodyDecay);
    for (const float x : { 0.0f, 0.25f, 0.5f, 1.0f })
    {
        parameter->setValue (x);
        // The stored value is lo + (hi − lo) · x^(1/skew), written as exp(log x / skew), with x =
        // 0 handled apart because log 0 is minus infinity. For example, skew 0.5 and x 0.25 give
        // lo + 0.0625 · (hi − lo).
        const auto expected = x > 0.0f ? lo + (hi - lo) * std::exp (std::log (x) / skew) : lo;
        // The tolerance scales with the range's top.
        EXPECT_NEAR (store.getValue (Param::bodyDecay), expected, 1.0e-3f * hi) << x;
        // Reading the parameter back gives the written x within 1e-5.
        EXPECT_NEAR (parameter->getValue(), x, 1.0e-5f);
    }
}

TEST (ProcessorHostView, IdentityBusesAndChannelNames)
{
    VellmarkKick7702AudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Thud Mor");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    // A single program.
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getProgramName (0), "Default");

    // Two output buses, the main one and the attack one.
    ASSERT_EQ (processor.getBusCount (false), 2);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (false, 1)->getName(), "Attack Output");
    ASSERT_EQ (processor.getBusCount (true), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    // The one input bus starts disabled.
    EXPECT_FALSE (processor.getBus (true, 0)->isEnabledByDefault());

    // These channel-name calls are deprecated in JUCE, so their warnings are silenced around them.
    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    EXPECT_EQ (processor.getOutputChannelName (0), "Thudmor Main");
    // Channels 2 and 3 are the attack bus's pair.
    EXPECT_EQ (processor.getOutputChannelName (2), "Thudmor Attack");
    EXPECT_EQ (processor.getOutputChannelName (3), "Thudmor Attack");
    EXPECT_EQ (processor.getInputChannelName (0), "1");
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    using Set = juce::AudioChannelSet;
    // All three layouts share a stereo input and differ only in their outputs.
    juce::AudioProcessor::BusesLayout both, mainOnly, monoAttack;
    for (auto* layout : { &both, &mainOnly, &monoAttack })
        layout->inputBuses = { Set::stereo() };
    both.outputBuses = { Set::stereo(), Set::stereo() };
    mainOnly.outputBuses = { Set::stereo() };
    monoAttack.outputBuses = { Set::stereo(), Set::mono() };
    // Only a stereo main bus with a stereo attack bus is accepted; dropping the attack bus or
    // making it mono is refused.
    EXPECT_TRUE (processor.checkBusesLayoutSupported (both));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (mainOnly));
    EXPECT_FALSE (processor.checkBusesLayoutSupported (monoAttack));
}
