#include "browsers/PluginTour.h"
#include "common/AllocationCounter.h"
#include "common/GuiTestSupport.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "params/EditorParameterStore.h"
#include "xmlgui/EditorResources.h"
#include "xmlgui/FlexibleMeter.h"
#include "xmlgui/XmlFlexibleMeter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
const juce::Colour grey{ 0xffd3d3d3 };
const juce::Colour red{ 0xffff0000 };

struct MeterRig
{
    MeterRig() { meter.setSize (20, 124); }

    // Plays a level for some frames; returns whether the last frame changed what shows.
    bool play (double level, int frames = 1)
    {
        meter.setLevel (level);
        auto changed = false;
        for (int i = 0; i < frames; ++i)
            changed = meter.advanceFrame();
        return changed;
    }

    [[nodiscard]] int litCount() const
    {
        int lit = 0;
        for (int led = 0; led < meter.getLedCount(); ++led)
            lit += meter.isLedLit (led) ? 1 : 0;
        return lit;
    }

    juce::Image paint()
    {
        juce::Image image (juce::Image::ARGB, meter.getWidth(), meter.getHeight(), true);
        juce::Graphics g (image);
        meter.paint (g);
        return image;
    }

    FlexibleMeter meter;
};
} // namespace

TEST (FlexibleMeter, HasOneLedPerThreePixelsAboveTheReadoutFromZeroDecibelsDown)
{
    MeterRig rig;
    auto& meter = rig.meter;
    ASSERT_EQ (meter.getLedCount(), 36);

    std::vector<double> expected;
    for (int db = 0; db >= -9; --db)
        expected.push_back (db);
    for (int db = -12; db >= -87; db -= 3)
        expected.push_back (db);
    ASSERT_EQ (expected.size(), 36u);

    for (int led = 0; led < meter.getLedCount(); ++led)
    {
        SCOPED_TRACE (led);
        EXPECT_EQ (meter.getLedDecibels (led), expected[(size_t) led]);
        EXPECT_EQ (meter.getLedBounds (led), juce::Rectangle<int> (5, 3 * led, 10, 2));
        const auto colour = meter.getLedColour (led);
        if (led == 0)
            EXPECT_EQ (colour, red);
        else
            EXPECT_EQ (colour, juce::Colour (0xffffff00).withBrightness (expected[(size_t) led] >= -9 ? 0.9f : 0.6f));
    }

    for (const auto& [height, count] : { std::pair{ 124, 36 }, { 14, 0 }, { 20, 2 }, { 17, 1 } })
    {
        meter.setSize (20, height);
        EXPECT_EQ (meter.getLedCount(), count) << height;
    }
}

TEST (FlexibleMeter, LightsEveryLedAtOrBelowTheLevelAndReadsThePeak)
{
    struct Case
    {
        double level;
        int firstLit; // -1: none
        const char* text;
        juce::Colour colour;
    };
    const Case cases[] = {
        { 0.5, 7, "-6.0", grey },   // -6.02 dB: from the -7 dB LED down
        { 1.0, 0, "0.0", red },     // all of them, clipping
        { 1.5, 0, "3.5", red },     // above full scale
        { 0.1, 13, "-20.0", grey }, // -20 dB: from -21 dB down
        { 0.98, 1, "-0.2", grey },  // just under the top LED
        { 0.0, -1, "-inf", grey },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.level);
        MeterRig rig;
        rig.play (c.level);
        const auto image = rig.paint();

        for (int led = 0; led < rig.meter.getLedCount(); ++led)
        {
            const auto lit = c.firstLit >= 0 && led >= c.firstLit;
            EXPECT_EQ (rig.meter.isLedLit (led), lit) << led;
            // What is painted agrees: a lit LED shows its own colour, an unlit one the background.
            const auto centre = rig.meter.getLedBounds (led).getCentre();
            EXPECT_EQ (image.getPixelAt (centre.x, centre.y) == rig.meter.getLedColour (led), lit) << led;
        }
        EXPECT_EQ (rig.meter.getPeakText(), c.text);
        EXPECT_EQ (rig.meter.getPeakColour(), c.colour);
        // The readout is drawn in the text row, in its colour.
        EXPECT_TRUE (hasDrawing (image, { 4, 111, 12, 12 }, 40));
    }
}

TEST (FlexibleMeter, HoldsAClippingPeakFourTimesAsLongAsAnOrdinaryOne)
{
    // Frames of silence after the peak during which the readout still shows it.
    for (const auto& [level, text, heldFrames] : { std::tuple{ 1.0, "0.0", 62 }, { 0.5, "-6.0", 14 } })
    {
        SCOPED_TRACE (text);
        MeterRig rig;
        rig.play (level);
        const auto colour = rig.meter.getPeakColour();
        for (int frame = 1; frame <= heldFrames; ++frame)
        {
            rig.play (0.0);
            ASSERT_EQ (rig.meter.getPeakText(), text) << frame;
            ASSERT_EQ (rig.meter.getPeakColour(), colour) << frame;
        }
        EXPECT_TRUE (rig.play (0.0));
        EXPECT_EQ (rig.meter.getPeakText(), "-inf");
        EXPECT_EQ (rig.meter.getPeakColour(), grey);
        EXPECT_TRUE (rig.meter.isSettled());
    }

    // A lower peak does not replace a held one; a higher one does at once.
    MeterRig rig;
    rig.play (0.5);
    rig.play (0.25, 3);
    EXPECT_EQ (rig.meter.getPeakText(), "-6.0");
    rig.play (1.0);
    EXPECT_EQ (rig.meter.getPeakText(), "0.0");
    EXPECT_EQ (rig.meter.getPeakColour(), red);
}

TEST (FlexibleMeter, FallsByAThirdPerFrameAndGoesDarkWithinTenFrames)
{
    MeterRig rig;
    rig.play (1.0);
    ASSERT_EQ (rig.litCount(), 36);

    auto previous = rig.litCount();
    int frames = 0;
    while (rig.litCount() > 0 && frames < 20)
    {
        rig.play (0.0);
        ++frames;
        EXPECT_LT (rig.litCount(), previous) << frames;
        previous = rig.litCount();
    }
    EXPECT_EQ (rig.litCount(), 0);
    // 0.33 per frame from full scale passes the bottom LED (-87 dB) after ten frames.
    EXPECT_EQ (frames, 10);
    // The first frame of the fall shows 0.33 (-9.6 dB): the -12 dB LED and below.
    MeterRig fall;
    fall.play (1.0);
    fall.play (0.0);
    EXPECT_FALSE (fall.meter.isLedLit (9));
    EXPECT_TRUE (fall.meter.isLedLit (10));

    // A steady level shows steadily: frames after the first change nothing.
    MeterRig steady;
    EXPECT_TRUE (steady.play (0.3));
    EXPECT_FALSE (steady.play (0.3, 5));
}

TEST (FlexibleMeter, PaintsWithoutAllocatingAfterItsFirstFrame)
{
    MeterRig rig;
    juce::Image image (juce::Image::ARGB, 20, 124, true);
    juce::Graphics g (image);
    rig.play (0.5);
    rig.meter.paint (g);

    // Levels that move the LEDs, the readout and its colour on almost every frame.
    long allocations = 0;
    for (int frame = 0; frame < 200; ++frame)
    {
        const auto level = frame % 50 == 0 ? 1.2 : 0.8 * std::abs (std::sin (frame * 0.37));
        rig.play (level);
        const AllocationCounter counter;
        rig.meter.paint (g);
        allocations += counter.getCount();
    }
    EXPECT_EQ (allocations, 0);
}

TEST (XmlFlexibleMeter, TakesItsLevelFromTheLevelIndicatorAndRunsFramesOnlyWhileThereIsSomethingToShow)
{
    VellmarkKick7702AudioProcessor processor;
    juce::Component content;
    EditorResources resources;
    PluginTour tour;
    EditorParameterStore store (processor.getParameterStore(), &processor, &processor.getTranslator(), resources, tour);
    store.registerComponent ("flexmeter", [] { return std::make_unique<XmlFlexibleMeter>(); });
    store.pushParent (&content);
    ASSERT_TRUE (store.build (R"(<root>
        <key_map/>
        <object name="OUTPUT" gui="flexmeter">
          <location x="185" y="554"/><size width="20" height="124"/><ledgap>4</ledgap>
          <bind name="x" src="*levelindicator"/>
        </object></root>)"));

    auto* wrapper = dynamic_cast<XmlFlexibleMeter*> (store.getWrapper ("output"));
    ASSERT_NE (wrapper, nullptr);
    auto& meter = wrapper->getMeter();
    EXPECT_EQ (meter.getParentComponent(), &content);
    EXPECT_EQ (meter.getBounds(), juce::Rectangle<int> (185, 554, 20, 124));
    EXPECT_EQ (meter.getLedCount(), 36); // the gap stays 1 whatever the document says

    // Silence arriving at a silent meter starts nothing.
    store.sendMessageFromEditor (PMsgFloat (PMsg::refresh, EditorParameterStore::levelIndicatorKeyIndex, 0.0f));
    EXPECT_FALSE (wrapper->isTimerRunning());

    store.sendMessageFromEditor (PMsgFloat (PMsg::refresh, EditorParameterStore::levelIndicatorKeyIndex, 0.5f));
    EXPECT_TRUE (wrapper->isTimerRunning());
    EXPECT_FALSE (meter.isLedLit (35)); // the message itself draws nothing: the next frame does
    wrapper->timerCallback();
    EXPECT_TRUE (meter.isLedLit (7));
    EXPECT_FALSE (meter.isLedLit (6));

    store.sendMessageFromEditor (PMsgFloat (PMsg::refresh, EditorParameterStore::levelIndicatorKeyIndex, 0.0f));
    int frames = 0;
    while (wrapper->isTimerRunning() && frames < 100)
    {
        wrapper->timerCallback();
        ++frames;
    }
    EXPECT_FALSE (wrapper->isTimerRunning());
    EXPECT_EQ (frames, 15); // the fall, then the held peak
    EXPECT_EQ (meter.getPeakText(), "-inf");
}

TEST (FlexibleMeter, Snapshots)
{
    // Four meters side by side: quiet, a factory preset's -6 dB, hot, and a clip being held.
    juce::Component row;
    row.setSize (4 * 28, 124);
    std::vector<std::unique_ptr<FlexibleMeter>> meters;
    for (const auto level : { 0.05, 0.5, 0.9, 1.0 })
    {
        auto meter = std::make_unique<FlexibleMeter>();
        meter->setBounds ((int) meters.size() * 28 + 4, 0, 20, 124);
        meter->setLevel (level);
        meter->advanceFrame();
        if (level == 1.0)
        {
            meter->setLevel (0.3);
            for (int i = 0; i < 5; ++i)
                meter->advanceFrame();
        }
        row.addAndMakeVisible (*meter);
        meters.push_back (std::move (meter));
    }
    const auto one = writeSnapshot (row, "meter-levels");
    EXPECT_TRUE (hasDrawing (one, one.getBounds()));
    writeSnapshot (row, "meter-levels-x4", 4.0f);
}
