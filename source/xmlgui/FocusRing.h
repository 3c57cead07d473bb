#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The ring round the control that has the keyboard focus in an editor. It shows while the user
// works the editor from the keyboard and hides at a mouse press inside the editor, so that
// clicking a control looks as it always did. The look and feel draws it, in the framework's
// focus outline (LookAndFeelVM::createFocusOutlineForComponent). One per editor content; whether
// rings show is shared, as the framework's keyboard focus is.
class FocusRing final : private juce::FocusChangeListener, private juce::MouseListener
{
public:
    explicit FocusRing (juce::Component& content);
    ~FocusRing() override;

    [[nodiscard]] static bool isShowing() noexcept;
    // A key was used in an editor: rings show.
    static void keyboardUsed();
    // The mouse was pressed in an editor: rings hide.
    static void mouseUsed();

private:
    void globalFocusChanged (juce::Component* focused) override;
    void mouseDown (const juce::MouseEvent&) override;

    juce::Component& content;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FocusRing)
};
