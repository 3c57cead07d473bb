#include "common/VirtualDisplay.h"
#include "host/HostWindow.h"
#include "host/ScreenMouse.h"
#include "host/TestHost.h"

#include <gtest/gtest.h>

namespace
{
// The editor's content at zoom 1: the layer tabs lie at (10, 10); each tab's lamp is its
// first 15 x 15 pixels, ONE's at x 0 and TWO's at x 63.
const juce::Point<int> firstLayerLamp{ 10 + 7, 10 + 7 };
const juce::Point<int> secondLayerLamp{ 10 + 63 + 7, 10 + 7 };
constexpr int firstLayerSlot = 0;
constexpr int secondLayerSlot = 29;

// Everything the plug-in tells the host about its parameters.
class HostRecorder final : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { ++changes; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int) override { ++gestures; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int) override { ++gestures; }

    int changes = 0;
    int gestures = 0;
};

// How many pixels of an area differ between two pictures.
int changedPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int changed = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++changed;
    return changed;
}

// What the host hears of one parameter.
class GestureRecorder final : public juce::AudioProcessorParameter::Listener
{
public:
    void parameterValueChanged (int, float value) override { events.push_back ("value " + juce::String (value, 1)); }
    void parameterGestureChanged (int, bool starting) override { events.push_back (starting ? "begin" : "end"); }

    std::vector<juce::String> events;
};

} // namespace

// A VST3 instance of the built bundle on a display with a real pointer, as a DAW opens it.
class HostEditorVST3 : public testing::Test
{
protected:
    void SetUp() override
    {
        juce::String why;
        ASSERT_TRUE (VirtualDisplay::ensure (why)) << why.toStdString();
        skipWelcomeScreen();

        juce::String error;
        plugin = TestHost::get().createInstance (PluginFormatKind::vst3, 48000.0, 512, error);
        ASSERT_NE (plugin, nullptr) << error.toStdString();
        mouse = std::make_unique<ScreenMouse>();
        ASSERT_TRUE (mouse->isAvailable()) << "no XTEST on " << VirtualDisplay::name().toStdString();
    }

    // The editor in a host window, mapped and drawn.
    [[nodiscard]] std::unique_ptr<HostWindow> openEditor() const
    {
        auto window = std::make_unique<HostWindow> (*plugin);
        EXPECT_NE (window->getEditor(), nullptr);
        if (window->getEditor() == nullptr || ! window->waitForPluginView (*mouse) || ! window->waitUntilDrawn (*mouse))
            return nullptr;
        return window;
    }

    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<ScreenMouse> mouse;
};

TEST_F (HostEditorVST3, ClickingALayerLampInTheEditorSwitchesTheLayerForTheHost)
{
    auto* first = plugin->getParameters()[firstLayerSlot];
    auto* second = plugin->getParameters()[secondLayerSlot];
    ASSERT_EQ (first->getName (64), "Attack Enable");
    ASSERT_EQ (second->getName (64), "Sample 2 Enable");

    {
        const auto window = openEditor();
        ASSERT_NE (window, nullptr);

        struct Row
        {
            juce::AudioProcessorParameter* parameter;
            juce::Point<int> lamp;
        };
        for (const auto& row :
             { Row{ first, firstLayerLamp }, Row{ first, firstLayerLamp }, Row{ second, secondLayerLamp } })
        {
            const auto before = row.parameter->getValue();
            GestureRecorder host;
            row.parameter->addListener (&host);
            mouse->click (window->onScreen (row.lamp));
            const auto switched = runHostLoopUntil ([&] { return host.events.size() >= 3; }, 5000);
            row.parameter->removeListener (&host);

            ASSERT_TRUE (switched) << "the click did not reach the host";
            const auto expected = before > 0.5f ? 0.0f : 1.0f;
            EXPECT_EQ (row.parameter->getValue(), expected);
            EXPECT_EQ (host.events,
                       (std::vector<juce::String>{ "begin", "value " + juce::String (expected, 1), "end" }));
        }
    }
    plugin.reset();
}

// An open editor sits still: its size is the base size, and for two idle seconds it tells the
// host nothing and its picture does not change.
TEST_F (HostEditorVST3, OpensAtItsBaseSizeAndSitsIdleWithoutTalkingToTheHost)
{
    HostRecorder host;
    plugin->addListener (&host);
    {
        const auto window = openEditor();
        ASSERT_NE (window, nullptr);
        EXPECT_EQ (window->getEditor()->getWidth(), editorWidth);
        EXPECT_EQ (window->getEditor()->getHeight(), editorHeight);

        runHostLoopUntil ([] { return false; }, 500); // the display's first render settles
        const auto before = window->grab (*mouse);
        runHostLoopUntil ([] { return false; }, 2000);
        const auto after = window->grab (*mouse);
        ASSERT_TRUE (before.isValid() && after.isValid());
        EXPECT_EQ (changedPixels (before, after, before.getBounds()), 0);
    }
    plugin->removeListener (&host);
    EXPECT_EQ (host.changes, 0);
    EXPECT_EQ (host.gestures, 0);
}

// A parameter the host automates shows in the editor within one poll (and a paint).
TEST_F (HostEditorVST3, ShowsAParameterTheHostAutomatesWithinOnePoll)
{
    // The master level knob: slot 21, drawn at (10, 575) in the master panel, 86 x 86.
    auto* level = plugin->getParameters()[21];
    ASSERT_EQ (level->getName (64), "Master Level");
    const juce::Rectangle<int> knob (10, 575, 86, 86);

    const auto window = openEditor();
    ASSERT_NE (window, nullptr);
    runHostLoopUntil ([] { return false; }, 300);

    const auto before = window->grab (*mouse);
    level->setValueNotifyingHost (level->getValue() > 0.5f ? 0.05f : 0.95f);
    runHostLoopUntil ([] { return false; }, 80); // a 50 ms poll, then the paint
    const auto after = window->grab (*mouse);

    ASSERT_TRUE (before.isValid() && after.isValid());
    EXPECT_GT (changedPixels (before, after, knob), 30);
    // The rest of the master section did not move.
    EXPECT_EQ (changedPixels (before, after, { 100, 545, 80, 140 }), 0);
}
