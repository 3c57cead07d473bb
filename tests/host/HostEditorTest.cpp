#include "common/VirtualDisplay.h"
#include "host/HostWindow.h"
#include "host/ScreenMouse.h"
#include "host/TestHost.h"

#include <X11/keysym.h>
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

namespace
{
// Every call the host hears of one parameter, with the exact values.
class ExactGestureRecorder final : public juce::AudioProcessorParameter::Listener
{
public:
    void parameterValueChanged (int, float value) override
    {
        values.push_back (value);
        events.push_back ("value");
    }
    void parameterGestureChanged (int, bool starting) override { events.push_back (starting ? "begin" : "end"); }

    std::vector<juce::String> events;
    std::vector<float> values;
};
} // namespace

// After a click on a knob the display's real keyboard works it: each key is one gesture the
// host hears (begin, the value, end), as a drag is.
TEST_F (HostEditorVST3, AClickedKnobTakesTheKeyboardAndTheHostHearsEachKeyAsOneGesture)
{
    auto* level = plugin->getParameters()[21];
    ASSERT_EQ (level->getName (64), "Master Level");
    const juce::Point<int> knobCentre (10 + 43, 575 + 43);

    const auto window = openEditor();
    ASSERT_NE (window, nullptr);
    level->setValueNotifyingHost (0.5f);
    mouse->click (window->onScreen (knobCentre));
    runHostLoopUntil ([] { return false; }, 300); // the click's own (empty) gesture passes

    struct Case
    {
        unsigned long key;
        bool shift;
        int direction; // of the change; 0: to the knob's end the key names
        float end;
    };
    const Case cases[] = {
        { XK_Up, false, 1, 0.0f },      { XK_Down, false, -1, 0.0f },      { XK_Right, true, 1, 0.0f },
        { XK_Page_Up, false, 1, 0.0f }, { XK_Page_Down, false, -1, 0.0f }, { XK_End, false, 0, 1.0f },
        { XK_Home, false, 0, 0.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String::toHexString ((int) c.key) + (c.shift ? " with Shift" : ""));
        const auto before = level->getValue();
        ExactGestureRecorder host;
        level->addListener (&host);
        mouse->pressKey (c.key, c.shift);
        const auto heard =
            runHostLoopUntil ([&] { return ! host.events.empty() && host.events.back() == "end"; }, 5000);
        runHostLoopUntil ([] { return false; }, 100); // nothing more follows
        level->removeListener (&host);

        ASSERT_TRUE (heard) << "the key did not reach the knob";
        EXPECT_EQ (host.events, (std::vector<juce::String>{ "begin", "value", "end" }));
        ASSERT_EQ (host.values.size(), 1u);
        EXPECT_EQ (host.values.front(), level->getValue());
        if (c.direction > 0)
            EXPECT_GT (level->getValue(), before);
        else if (c.direction < 0)
            EXPECT_LT (level->getValue(), before);
        else
            EXPECT_EQ (level->getValue(), c.end);
    }
}

// Ctrl+Z and Ctrl+Y in the editor take a knob's change back and make it again, each time as
// one gesture the host hears.
TEST_F (HostEditorVST3, CtrlZAndCtrlYUndoAndRedoAKnobsChangeAsHostGestures)
{
    auto* level = plugin->getParameters()[21];
    const auto window = openEditor();
    ASSERT_NE (window, nullptr);
    level->setValueNotifyingHost (0.5f);
    mouse->click (window->onScreen ({ 10 + 43, 575 + 43 })); // the master level knob
    runHostLoopUntil ([] { return false; }, 300);
    mouse->pressKey (XK_Page_Up);
    ASSERT_TRUE (runHostLoopUntil ([&] { return level->getValue() > 0.5f; }, 5000)) << "the knob did not get the key";
    runHostLoopUntil ([] { return false; }, 200);
    const auto changed = level->getValue();

    struct Case
    {
        bool shift;
        unsigned long key;
        float expected;
    };
    const Case cases[]{ { false, XK_z, 0.5f },
                        { false, XK_y, changed },
                        { false, XK_z, 0.5f },
                        { true, XK_z, changed } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.shift ? "Ctrl+Shift+" : "Ctrl+") + (c.key == XK_z ? "Z" : "Y"));
        ExactGestureRecorder host;
        level->addListener (&host);
        mouse->pressKey (c.key, c.shift, true);
        const auto heard =
            runHostLoopUntil ([&] { return ! host.events.empty() && host.events.back() == "end"; }, 5000);
        runHostLoopUntil ([] { return false; }, 100);
        level->removeListener (&host);

        ASSERT_TRUE (heard) << "the host heard nothing";
        EXPECT_EQ (host.events, (std::vector<juce::String>{ "begin", "value", "end" }));
        EXPECT_FLOAT_EQ (level->getValue(), c.expected);
    }
}

namespace
{
// The keys the host's own window receives.
class HostKeys final : public juce::KeyListener
{
public:
    bool keyPressed (const juce::KeyPress& key, juce::Component*) override
    {
        keys.push_back (key);
        return true;
    }

    std::vector<juce::KeyPress> keys;
};
} // namespace

// With the editor clicked into, the keys it uses stay in it and every other key goes on to the
// host, whose shortcuts keep working.
TEST_F (HostEditorVST3, KeysTheEditorDoesNotUseGoOnToTheHostAfterAClickIntoIt)
{
    auto* level = plugin->getParameters()[21];
    const auto window = openEditor();
    ASSERT_NE (window, nullptr);
    HostKeys host;
    window->addKeyListener (host);
    level->setValueNotifyingHost (0.5f);
    mouse->click (window->onScreen ({ 10 + 43, 575 + 43 })); // the master level knob
    runHostLoopUntil ([] { return false; }, 300);

    mouse->pressKey (XK_Up);
    ASSERT_TRUE (runHostLoopUntil ([&] { return level->getValue() > 0.5f; }, 5000)) << "the knob did not get the key";
    mouse->pressKey (XK_q);
    mouse->pressKey (XK_F5);
    runHostLoopUntil ([&] { return host.keys.size() >= 2; }, 5000);
    runHostLoopUntil ([] { return false; }, 200);
    window->removeKeyListener (host);

    ASSERT_EQ (host.keys.size(), 2u) << "the host heard the knob's key, or not the others";
    EXPECT_EQ (host.keys[0].getTextCharacter(), 'q');
    EXPECT_EQ (host.keys[1].getKeyCode(), juce::KeyPress::F5Key);
}
