#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// Hands the keys the editor leaves unused on to the host it is embedded in. A click into the
// editor gives the plug-in's window the system's keyboard (the framework takes it at every
// press in its windows), and from then on the host would no longer hear its own shortcuts (the
// space bar's play, say). So a key that no control and none of the editor's own keys used, and
// any key that reaches the plug-in's window while nothing in the editor has the focus, goes on
// to the host's top-level window that takes keys. Only a plug-in editor in a host's window
// has one: the standalone app forwards nothing.
class HostKeyForwarder final : public juce::KeyListener, private juce::ComponentListener
{
public:
    // Listens at the top of the editor's window, whichever component that is once the host
    // has put the editor in its window.
    explicit HostKeyForwarder (juce::Component& editor);
    ~HostKeyForwarder() override;

    bool keyPressed (const juce::KeyPress& key, juce::Component* origin) override;

    // Sends the key (pressed and released) to the host's window above the peer's own; false
    // when there is none (a window of its own on the desktop) or the keyboard has no such key.
    static bool sendToHost (juce::ComponentPeer& peer, const juce::KeyPress& key);

private:
    void componentParentHierarchyChanged (juce::Component&) override;
    void listenAtTop();

    juce::Component& editor;
    juce::Component::SafePointer<juce::Component> top;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostKeyForwarder)
};
