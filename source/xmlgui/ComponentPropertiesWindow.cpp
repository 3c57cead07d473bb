/*
 * Keeps one Properties window for the process behind a lock-guarded pointer. showFor creates the
 * window on first use and swaps in a new editor on each call. The destructor clears the pointer,
 * so the next showFor builds a fresh window.
 */
#include "xmlgui/ComponentPropertiesWindow.h"

#include "xmlgui/ComponentPropertiesEditor.h"

namespace
{
// The overlays of every open editor share the one window.
juce::SpinLock instanceLock;
ComponentPropertiesWindow* instance = nullptr;
} // namespace

ComponentPropertiesWindow::ComponentPropertiesWindow()
    : juce::DocumentWindow ("Properties", juce::Colours::black, juce::DocumentWindow::closeButton, true)
{
    setBounds (200, 200, 400, 300);
    setResizable (true, true);
    setTitleBarHeight (15);
}

ComponentPropertiesWindow::~ComponentPropertiesWindow()
{
    // Clears the pointer only if it still names this window.
    const juce::SpinLock::ScopedLockType lock (instanceLock);
    if (instance == this)
        instance = nullptr;
}

ComponentPropertiesWindow& ComponentPropertiesWindow::showFor (XmlComponentInterface& owner, juce::Component& element)
{
    ComponentPropertiesWindow* window = nullptr;
    {
        const juce::SpinLock::ScopedLockType lock (instanceLock);
        if (instance == nullptr)
            instance = new ComponentPropertiesWindow();
        window = instance;
    }

    window->setVisible (true);
    window->toFront (true);
    // setContentOwned deletes the previous editor, so each press replaces the element shown, and
    // the window takes the new editor's size.
    window->setContentOwned (new ComponentPropertiesEditor (owner, element), true);
    return *window;
}

ComponentPropertiesWindow* ComponentPropertiesWindow::getInstance()
{
    const juce::SpinLock::ScopedLockType lock (instanceLock);
    return instance;
}

// Deleting runs the destructor, which clears the pointer; with no window open this deletes null,
// which does nothing.
void ComponentPropertiesWindow::close() { delete getInstance(); }

void ComponentPropertiesWindow::closeButtonPressed() { close(); }
