#include "host/HostWindow.h"

#include <gtest/gtest.h>

// The framework's own step of its Linux message loop: the plug-in's window events arrive
// through the host's run loop, so the host must keep it turning.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
// Beside the selected layer tab's lamp, where its grey face shows once the editor is drawn.
const juce::Point<int> selectedTabBackground{ 10 + 24, 10 + 1 };
} // namespace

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

void skipWelcomeScreen()
{
    // Where the plug-in keeps its settings: below XDG_CONFIG_HOME, which the test home sets.
    const juce::File configHome (juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", "~/.config"));
    juce::PropertiesFile::Options options;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    juce::PropertiesFile settings (configHome.getChildFile ("Vellmark/Thud Mor.settings"), options);
    settings.setValue ("RunWizardOnOpen", false);
    if (! settings.saveIfNeeded())
        ADD_FAILURE() << "cannot write the settings that skip the welcome screen";
}

HostWindow::HostWindow (juce::AudioPluginInstance& plugin)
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

HostWindow::~HostWindow()
{
    if (editor != nullptr)
        frame.removeChildComponent (editor.get());
    editor.reset();
}

bool HostWindow::waitForPluginView (const ScreenMouse& mouse) const
{
    return runHostLoopUntil (
        [&]
        {
            auto* peer = frame.getPeer();
            return peer != nullptr
                   && mouse.hasViewableDescendant ((unsigned long) (juce::pointer_sized_uint) peer->getNativeHandle(),
                                                   editorWidth, editorHeight);
        },
        10000);
}

bool HostWindow::waitUntilDrawn (const ScreenMouse& mouse) const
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

juce::Image HostWindow::grab (const ScreenMouse& mouse) const { return mouse.grab (editor->getScreenBounds()); }

juce::Point<int> HostWindow::onScreen (juce::Point<int> inEditor) const
{
    return editor->localPointToGlobal (inEditor);
}
