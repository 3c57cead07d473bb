#pragma once

#include "common/GuiTestSupport.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "editor/VellmarkKick7702AudioProcessorEditor.h"
#include "editor/VellmarkPluginEditor.h"
#include "params/EditorParameterStore.h"
#include "support/PluginProperties.h"
#include "xmlgui/AttackEnableButton.h"
#include "xmlgui/Knob.h"
#include "xmlgui/XmlButtonVM.h"
#include "xmlgui/XmlLowkeyMenu.h"
#include "xmlgui/XmlMultiCompact.h"
#include "xmlgui/XmlMultiPopup.h"
#include "xmlgui/XmlPanelEnableButton.h"
#include "xmlgui/XmlSliderVM.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

// What the host hears, in order: "begin", "value" and "end" with the host's slot.
class HostGestures final : public juce::AudioProcessorListener
{
public:
    struct Call
    {
        juce::String what;
        int slot;
        bool operator== (const Call& other) const { return what == other.what && slot == other.slot; }
    };

    void audioProcessorParameterChanged (juce::AudioProcessor*, int slot, float) override
    {
        calls.push_back ({ "value", slot });
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int slot) override
    {
        calls.push_back ({ "begin", slot });
    }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int slot) override
    {
        calls.push_back ({ "end", slot });
    }

    [[nodiscard]] static std::vector<Call> oneGesture (int slot)
    {
        return { { "begin", slot }, { "value", slot }, { "end", slot } };
    }

    std::vector<Call> calls;
};

inline void PrintTo (const HostGestures::Call& call, std::ostream* os)
{
    *os << call.what.toStdString() << " " << call.slot;
}

// The shipped editor in a window of its own that has the system's keyboard, as after a click
// into it. Keys go in through the window's peer, the way the framework delivers them: to the
// focused component first, then up through its parents.
class KeyboardEditorRig
{
public:
    KeyboardEditorRig()
    {
        // The welcome screen would lie over the editor (another test may have left it on).
        PluginProperties::Share().get().getValue ("RunWizardOnOpen") = false;
        editor.reset (dynamic_cast<VellmarkKick7702AudioProcessorEditor*> (processor.createEditor()));
        editor->setTopLeftPosition (60, 20);
        editor->addToDesktop (0);
        editor->setVisible (true);
        editor->toFront (true);
        EXPECT_TRUE (runMessageLoopUntil ([this] { return content().hasKeyboardFocus (true); }))
            << "the editor's window never got the keyboard";
        poll();
        processor.addListener (&host);
    }

    ~KeyboardEditorRig()
    {
        processor.removeListener (&host);
        editor.reset();
    }

    KeyboardEditorRig (const KeyboardEditorRig&) = delete;
    KeyboardEditorRig& operator= (const KeyboardEditorRig&) = delete;

    // Whether the editor used the key.
    bool press (const juce::KeyPress& key) { return editor->getPeer()->handleKeyPress (key); }
    bool press (int keyCode, juce::ModifierKeys modifiers = {})
    {
        return press (juce::KeyPress (keyCode, modifiers, 0));
    }
    void type (const juce::String& text)
    {
        for (auto character : text)
            press (juce::KeyPress ((int) character, {}, character));
    }

    // A click of the real pointer's path (the window's peer), at a point of the content.
    void click (juce::Point<int> inContent)
    {
        const auto at = editor->getLocalPoint (&content(), inContent).toFloat();
        auto* peer = editor->getPeer();
        const auto time = juce::Time::getCurrentTime().toMilliseconds();
        const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {}, 1.0f, 0.0f, time);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, left, 1.0f, 0.0f, time + 1);
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {}, 1.0f, 0.0f, time + 2);
    }

    [[nodiscard]] static juce::Component* focused() { return juce::Component::getCurrentlyFocusedComponent(); }

    // Presses Tab until the component has the focus; false when a whole round never reaches it.
    bool tabTo (const juce::Component& target)
    {
        for (int i = 0; i < 200 && focused() != &target; ++i)
            press (juce::KeyPress::tabKey);
        return focused() == &target;
    }

    // The round Tab makes from where the focus is: every stop once, until it comes back.
    std::vector<juce::Component*> tabRound (juce::ModifierKeys modifiers = {})
    {
        std::vector<juce::Component*> stops;
        for (int i = 0; i < 300; ++i)
        {
            press (juce::KeyPress::tabKey, modifiers);
            if (! stops.empty() && focused() == stops.front())
                return stops;
            stops.push_back (focused());
        }
        ADD_FAILURE() << "Tab never came round";
        return stops;
    }

    // The knobs, switches and selectors the document's elements show, that the keyboard can
    // reach now (shown and enabled) inside `area`, in reading order of their place in it.
    std::vector<juce::Component*> reachableElementControls (juce::Component& area)
    {
        std::vector<juce::Component*> found;
        store().forEachWrapper (
            [&] (XmlComponentInterface& wrapper)
            {
                if (auto* knob = dynamic_cast<XmlSliderVM*> (&wrapper))
                    found.push_back (&knob->getKnob());
                else if (auto* button = dynamic_cast<XmlButtonVM*> (&wrapper))
                    found.push_back (button->getButton());
                else if (auto* enable = dynamic_cast<XmlPanelEnableButton*> (&wrapper))
                    found.push_back (&enable->getButton());
                else if (auto* layer = dynamic_cast<AttackEnableButton*> (&wrapper))
                    found.insert (found.end(), { &layer->getLampButton(), &layer->getSelectButton() });
                else if (auto* stepper = dynamic_cast<XmlMultiCompact*> (&wrapper))
                    found.push_back (&stepper->getButton());
                else if (dynamic_cast<XmlMultiPopup*> (&wrapper) != nullptr
                         || dynamic_cast<XmlLowkeyMenu*> (&wrapper) != nullptr)
                    found.push_back (wrapper.getComponent());
            });
        std::erase_if (found, [&] (juce::Component* c)
                       { return ! c->isShowing() || ! c->isEnabled() || ! area.isParentOf (c); });
        std::stable_sort (found.begin(), found.end(),
                          [&] (juce::Component* a, juce::Component* b)
                          {
                              const auto pa = area.getLocalPoint (a, juce::Point<int>());
                              const auto pb = area.getLocalPoint (b, juce::Point<int>());
                              return pa.y != pb.y ? pa.y < pb.y : pa.x < pb.x;
                          });
        return found;
    }

    template <typename Wrapper>
    Wrapper& wrapper (const juce::String& key)
    {
        auto* found = dynamic_cast<Wrapper*> (store().getWrapper (key));
        if (found == nullptr)
            throw std::runtime_error (("no such element: " + key).toStdString());
        return *found;
    }
    juce::Slider& knob (const juce::String& key) { return wrapper<XmlSliderVM> (key).getKnob(); }
    juce::Button& button (const juce::String& key) { return *wrapper<XmlButtonVM> (key).getButton(); }
    juce::Component& element (const juce::String& key) { return *store().getComponentForKey (key); }

    [[nodiscard]] float value (int parameterNumber) const
    {
        return processor.getParameterStore().getValue (parameterNumber);
    }
    [[nodiscard]] int slotOf (int parameterNumber) const
    {
        return processor.getParameterStore().getSlotOfParameter (parameterNumber);
    }

    void poll() { editor->getPluginEditor().timerCallback(); }
    EditorParameterStore& store() { return editor->getPluginEditor().getStore(); }
    juce::Component& content() { return editor->getResizer(); }

    VellmarkKick7702AudioProcessor processor;
    std::unique_ptr<VellmarkKick7702AudioProcessorEditor> editor;
    HostGestures host;
};
