#include "host/ScreenMouse.h"
#include "host/TestHost.h"
#include "host/VirtualDisplay.h"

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
