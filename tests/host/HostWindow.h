#pragma once

#include "host/ScreenMouse.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

// The plug-in's editor content at zoom 1.
inline constexpr int editorWidth = 222;
inline constexpr int editorHeight = 750;

// Turns the host's message loop (which carries the plug-in's window events) until the
// condition holds or the time is up; returns the condition.
bool runHostLoopUntil (const std::function<bool()>& condition, int timeoutMs);

// The welcome screen would lie over the editor of a first run.
void skipWelcomeScreen();

// A top-level window of the host holding the plug-in's editor, as a DAW shows it.
class HostWindow final
{
public:
    explicit HostWindow (juce::AudioPluginInstance& plugin);
    ~HostWindow();

    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

    [[nodiscard]] juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }

    // The plug-in's own view is mapped inside the window.
    [[nodiscard]] bool waitForPluginView (const ScreenMouse& mouse) const;

    // The plug-in has drawn its editor: the selected layer tab's grey shows beside its lamp.
    [[nodiscard]] bool waitUntilDrawn (const ScreenMouse& mouse) const;

    // What the plug-in shows, as the screen has it.
    [[nodiscard]] juce::Image grab (const ScreenMouse& mouse) const;

    [[nodiscard]] juce::Point<int> onScreen (juce::Point<int> inEditor) const;

    // Hears the keys that reach the host's own window (what the plug-in leaves for the host),
    // whether the window or its view of the plug-in has the host's focus.
    void addKeyListener (juce::KeyListener& listener)
    {
        frame.addKeyListener (&listener);
        editor->addKeyListener (&listener);
    }
    void removeKeyListener (juce::KeyListener& listener)
    {
        frame.removeKeyListener (&listener);
        editor->removeKeyListener (&listener);
    }

private:
    juce::Component frame;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};
