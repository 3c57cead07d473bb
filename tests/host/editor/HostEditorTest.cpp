/*
 * Loads the plug-in as VST3, opens its editor in a real window, and judges it by pictures of the
 * screen and by what the plug-in reports to the host. The first test checks the base size and that
 * an idle editor sends no parameter changes or gestures. The second moves a parameter from the
 * host side and expects only the knob's area to repaint.
 */
#include "host/HostedKick.h"
#include "host/editor/HostedEditor.h"

#include <gtest/gtest.h>

#include <atomic>

namespace
{
// Counts what the plug-in tells the host about its parameters.
class HostListener final : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestures; }

    std::atomic<int> changes{ 0 };
    std::atomic<int> gestures{ 0 };
};

// EXPECT rather than ASSERT, so the load error is printed and a null result is still returned;
// each caller then stops with its own ASSERT_NE.
std::unique_ptr<HostedKick> loadVst3()
{
    juce::String error;
    auto kick = HostedKick::load (PluginFormatKind::vst3, 48000.0, 512, error);
    EXPECT_NE (kick, nullptr) << error;
    return kick;
}

// How many pixels of the area differ between two pictures of the same size.
int changedPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    // Compares the two pictures pixel by pixel over the area's rows and columns, so the area has
    // to lie inside both of them.
    int changed = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++changed;
    return changed;
}
} // namespace

TEST (HostedEditor, OpensAtItsBaseSizeAndSitsIdleWithoutTalkingToTheHost)
{
    auto kick = loadVst3();
    ASSERT_NE (kick, nullptr);
    HostListener listener;
    kick->plugin().addListener (&listener);

    {
        // The editor lives in this inner scope so that it is closed before the listener is
        // removed, and the counts below cover its teardown too.
        const HostedEditor hosted (kick->plugin());
        ASSERT_NE (hosted.getEditor(), nullptr);
        EXPECT_EQ (hosted.getEditor()->getWidth(), 222);
        EXPECT_EQ (hosted.getEditor()->getHeight(), 750);

        // Two seconds of timers and repaints with no input; any parameter report in that time
        // would count as a change or a gesture.
        pumpMessages (2000);
        const auto picture = hosted.grabScreen();
        ASSERT_TRUE (picture.isValid());
        EXPECT_EQ (picture.getWidth(), 222);
    }

    kick->plugin().removeListener (&listener);
    EXPECT_EQ (listener.changes.load(), 0);
    EXPECT_EQ (listener.gestures.load(), 0);
}

TEST (HostedEditor, ShowsAParameterTheHostAutomatesWithinOnePoll)
{
    auto kick = loadVst3();
    ASSERT_NE (kick, nullptr);
    const HostedEditor hosted (kick->plugin());
    ASSERT_NE (hosted.getEditor(), nullptr);
    pumpMessages (300);

    // The master level knob sits at (10, 575) in the master panel, 86 x 86.
    const juce::Rectangle<int> knob (10, 575, 86, 86);
    auto* level = kick->plugin().getParameters()[21];
    ASSERT_NE (level, nullptr);
    ASSERT_TRUE (level->getName (64).contains ("Level")) << level->getName (64);

    const auto before = hosted.grabScreen();
    // Jumps to the far end of the range from wherever the value stands, so the knob's drawing
    // moves visibly.
    level->setValueNotifyingHost (level->getValue() > 0.5f ? 0.05f : 0.95f);
    pumpMessages (60); // one poll and a paint
    const auto after = hosted.grabScreen();

    ASSERT_TRUE (before.isValid() && after.isValid());
    EXPECT_GT (changedPixels (before, after, knob), 20);
    // Nothing else moved (the meter and the display are idle).
    EXPECT_LT (changedPixels (before, after, { 0, 0, 222, 560 }), 20);
}
