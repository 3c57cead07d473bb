#include "common/VirtualDisplay.h"
#include "host/ScreenMouse.h"
#include "host/TestHost.h"

#include <gtest/gtest.h>

// The framework's own step of its Linux message loop: the plug-in's window events arrive
// through the host's run loop, so the host must keep it turning.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
// The editor's content at zoom 1: the layer tabs lie at (10, 10); each tab's lamp is its
// first 15 x 15 pixels, ONE's at x 0 and TWO's at x 63.
constexpr int editorWidth = 222;
constexpr int editorHeight = 750;
const juce::Point<int> firstLayerLamp{ 10 + 7, 10 + 7 };
const juce::Point<int> secondLayerLamp{ 10 + 63 + 7, 10 + 7 };
const juce::Point<int> selectedTabBackground{ 10 + 24, 10 + 1 };
constexpr int firstLayerSlot = 0;
constexpr int secondLayerSlot = 29;

bool runHostLoopUntil (const std::function<bool()>& condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return condition();
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (2);
    }
    return true;
}

// The welcome screen would lie over the editor of a first run.
void skipWelcomeScreen()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Thud Mor";
    options.filenameSuffix = ".settings";
    options.folderName = "Vellmark";
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    juce::PropertiesFile settings (options);
    settings.setValue ("RunWizardOnOpen", false);
    settings.saveIfNeeded();
}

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

// A top-level window of the host holding the plug-in's editor, as a DAW shows it.
class HostWindow final
{
public:
    explicit HostWindow (juce::AudioPluginInstance& plugin)
    {
        editor.reset (plugin.createEditorIfNeeded());
        if (editor == nullptr)
            return;
        frame.setSize (editor->getWidth(), editor->getHeight());
        frame.addAndMakeVisible (*editor);
        frame.setTopLeftPosition (40, 40);
        frame.addToDesktop (0);
        frame.setVisible (true);
    }

    ~HostWindow()
    {
        if (editor != nullptr)
            frame.removeChildComponent (editor.get());
        editor.reset();
    }

    [[nodiscard]] juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }

    // The plug-in's own view is mapped inside the window.
    [[nodiscard]] bool waitForPluginView (const ScreenMouse& mouse) const
    {
        return runHostLoopUntil (
            [&]
            {
                auto* peer = frame.getPeer();
                return peer != nullptr
                       && mouse.hasViewableDescendant (
                           (unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle(), editorWidth,
                           editorHeight);
            },
            10000);
    }

    // The plug-in has drawn its editor: the selected layer tab's grey shows beside its lamp.
    [[nodiscard]] bool waitUntilDrawn (const ScreenMouse& mouse) const
    {
        const auto probe = onScreen (selectedTabBackground);
        return runHostLoopUntil (
            [&]
            {
                const auto pixel = mouse.pixelAt (probe);
                return std::abs (pixel.getRed() - 0x80) <= 2 && std::abs (pixel.getGreen() - 0x80) <= 2
                       && std::abs (pixel.getBlue() - 0x80) <= 2;
            },
            10000);
    }

    // What the plug-in shows, as the screen has it.
    [[nodiscard]] juce::Image grab (const ScreenMouse& mouse) const { return mouse.grab (editor->getScreenBounds()); }

    [[nodiscard]] juce::Point<int> onScreen (juce::Point<int> inEditor) const
    {
        return editor->localPointToGlobal (inEditor);
    }

private:
    juce::Component frame;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
} // namespace

TEST (HostEditorVST3, ClickingALayerLampInTheEditorSwitchesTheLayerForTheHost)
{
    juce::String why;
    ASSERT_TRUE (VirtualDisplay::ensure (why)) << why.toStdString();
    skipWelcomeScreen();

    juce::String error;
    auto plugin = TestHost::get().createInstance (PluginFormatKind::vst3, 48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error.toStdString();
    auto* first = plugin->getParameters()[firstLayerSlot];
    auto* second = plugin->getParameters()[secondLayerSlot];
    ASSERT_EQ (first->getName (64), "Attack Enable");
    ASSERT_EQ (second->getName (64), "Attack Enable");

    ScreenMouse mouse;
    ASSERT_TRUE (mouse.isAvailable()) << "no XTEST on " << VirtualDisplay::name().toStdString();

    {
        HostWindow window (*plugin);
        ASSERT_NE (window.getEditor(), nullptr);
        ASSERT_EQ (window.getEditor()->getWidth(), editorWidth);
        ASSERT_TRUE (window.waitForPluginView (mouse));
        ASSERT_TRUE (window.waitUntilDrawn (mouse));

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
            mouse.click (window.onScreen (row.lamp));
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
TEST (HostEditorVST3, OpensAtItsBaseSizeAndSitsIdleWithoutTalkingToTheHost)
{
    juce::String why;
    ASSERT_TRUE (VirtualDisplay::ensure (why)) << why.toStdString();
    skipWelcomeScreen();

    juce::String error;
    auto plugin = TestHost::get().createInstance (PluginFormatKind::vst3, 48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error.toStdString();
    ScreenMouse mouse;
    ASSERT_TRUE (mouse.isAvailable());

    HostRecorder host;
    plugin->addListener (&host);
    {
        HostWindow window (*plugin);
        ASSERT_NE (window.getEditor(), nullptr);
        EXPECT_EQ (window.getEditor()->getWidth(), editorWidth);
        EXPECT_EQ (window.getEditor()->getHeight(), editorHeight);
        ASSERT_TRUE (window.waitForPluginView (mouse));
        ASSERT_TRUE (window.waitUntilDrawn (mouse));

        runHostLoopUntil ([] { return false; }, 500); // the display's first render settles
        const auto before = window.grab (mouse);
        runHostLoopUntil ([] { return false; }, 2000);
        const auto after = window.grab (mouse);
        ASSERT_TRUE (before.isValid() && after.isValid());
        EXPECT_EQ (changedPixels (before, after, before.getBounds()), 0);
    }
    plugin->removeListener (&host);
    EXPECT_EQ (host.changes, 0);
    EXPECT_EQ (host.gestures, 0);
}

// A parameter the host automates shows in the editor within one poll (and a paint).
TEST (HostEditorVST3, ShowsAParameterTheHostAutomatesWithinOnePoll)
{
    juce::String why;
    ASSERT_TRUE (VirtualDisplay::ensure (why)) << why.toStdString();
    skipWelcomeScreen();

    juce::String error;
    auto plugin = TestHost::get().createInstance (PluginFormatKind::vst3, 48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error.toStdString();
    ScreenMouse mouse;
    ASSERT_TRUE (mouse.isAvailable());

    // The master level knob: slot 21, drawn at (10, 575) in the master panel, 86 x 86.
    auto* level = plugin->getParameters()[21];
    ASSERT_EQ (level->getName (64), "Master Level");
    const juce::Rectangle<int> knob (10, 575, 86, 86);

    HostWindow window (*plugin);
    ASSERT_NE (window.getEditor(), nullptr);
    ASSERT_TRUE (window.waitForPluginView (mouse));
    ASSERT_TRUE (window.waitUntilDrawn (mouse));
    runHostLoopUntil ([] { return false; }, 300);

    const auto before = window.grab (mouse);
    level->setValueNotifyingHost (level->getValue() > 0.5f ? 0.05f : 0.95f);
    runHostLoopUntil ([] { return false; }, 80); // a 50 ms poll, then the paint
    const auto after = window.grab (mouse);

    ASSERT_TRUE (before.isValid() && after.isValid());
    EXPECT_GT (changedPixels (before, after, knob), 30);
    // The rest of the master section did not move.
    EXPECT_EQ (changedPixels (before, after, { 100, 545, 80, 140 }), 0);
}
