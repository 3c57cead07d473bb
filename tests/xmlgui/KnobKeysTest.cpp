/*
 * Checks the keyboard rules for knobs. Each case builds a fresh juce::Slider over 0 to 100 with
 * its own skew and start value, so no state carries between cases. KnobKeys::valueAfter must then
 * return where the key moves the knob, or no value for keys that leave knobs alone.
 * opensValueEntry must accept a plain return key but not shift-return or space.
 */
#include "xmlgui/KnobKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (KnobKeys, StepsAreSharesOfTheKnobsTravel)
{
    // NaN never equals any value, so the loop must use std::isnan to spot these cases rather than
    // comparing.
    const auto none = std::numeric_limits<double>::quiet_NaN();
    const auto shift = juce::ModifierKeys::shiftModifier;
    struct Case
    {
        double skew;
        double from;
        juce::KeyPress key;
        double to; // NaN: the key does not move knobs
    };
    // 0 to 100; with skew 0.5 the travel's middle is at 25, a share p of the travel at 100 p².
    const Case cases[] = {
        { 1.0, 50.0, juce::KeyPress (juce::KeyPress::upKey), 51.0 },
        { 1.0, 50.0, juce::KeyPress (juce::KeyPress::rightKey), 51.0 },
        { 1.0, 50.0, juce::KeyPress (juce::KeyPress::downKey), 49.0 },
        { 1.0, 50.0, juce::KeyPress (juce::KeyPress::leftKey), 49.0 },
        { 1.0, 50.0, juce::KeyPress (juce::KeyPress::upKey, shift, 0), 50.1 },
        { 1.0, 50.0, juce::KeyPress (juce::KeyPress::leftKey, shift, 0), 49.9 },
        { 1.0, 50.0, juce::KeyPress (juce::KeyPress::pageUpKey), 60.0 },
        { 1.0, 50.0, juce::KeyPress (juce::KeyPress::pageDownKey), 40.0 },
        { 1.0, 50.0, juce::KeyPress (juce::KeyPress::homeKey), 0.0 },
        { 1.0, 50.0, juce::KeyPress (juce::KeyPress::endKey), 100.0 },
        { 1.0, 99.5, juce::KeyPress (juce::KeyPress::upKey), 100.0 }, // stops at the end
        { 1.0, 5.0, juce::KeyPress (juce::KeyPress::pageDownKey), 0.0 },
        { 0.5, 25.0, juce::KeyPress (juce::KeyPress::upKey), 26.01 },
        { 0.5, 25.0, juce::KeyPress (juce::KeyPress::downKey), 24.01 },
        { 0.5, 25.0, juce::KeyPress (juce::KeyPress::pageUpKey), 36.0 },
        { 1.0, 50.0, juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::ctrlModifier, 0), none },
        { 1.0, 50.0, juce::KeyPress (juce::KeyPress::homeKey, juce::ModifierKeys::altModifier, 0), none },
        { 1.0, 50.0, juce::KeyPress ('a'), none },
        { 1.0, 50.0, juce::KeyPress (juce::KeyPress::spaceKey), none },
    };
    // Steps are shares of the skewed travel, not of the value. At skew 0.5 the value 25 sits at
    // share 0.5, so an up key (0.01 of travel) gives 100 × 0.51² = 26.01 and page up (0.1) gives
    // 100 × 0.6² = 36. At skew 1 the same steps are 1 and 10 units, and shift makes a step a tenth
    // of that.
    for (const auto& c : cases)
    {
        juce::Slider knob;
        knob.setRange (0.0, 100.0);
        knob.setSkewFactor (c.skew);
        knob.setValue (c.from, juce::dontSendNotification);
        const auto after = KnobKeys::valueAfter (knob, c.key);
        // The trace is opened after the call, so any failing expectation below names the key,
        // start value and skew of its case.
        SCOPED_TRACE (c.key.getTextDescription() + " from " + juce::String (c.from) + " skew " + juce::String (c.skew));
        if (std::isnan (c.to))
        {
            EXPECT_FALSE (after.has_value());
        }
        else
        {
            // ASSERT rather than EXPECT ends the test before an empty optional would be
            // dereferenced.
            ASSERT_TRUE (after.has_value());
            EXPECT_NEAR (*after, c.to, 1.0e-9);
        }
    }

    EXPECT_TRUE (KnobKeys::opensValueEntry (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (KnobKeys::opensValueEntry (juce::KeyPress (juce::KeyPress::returnKey, shift, 0)));
    EXPECT_FALSE (KnobKeys::opensValueEntry (juce::KeyPress (juce::KeyPress::spaceKey)));
}
