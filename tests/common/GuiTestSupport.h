#pragma once

#include "common/MessageLoop.h"
#include "xmlgui/UserQuestions.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

// Pictures of components, drawn without a display, written as PNG below the build's
// "snapshots" folder so that a person can look at them. Returns the image.
juce::Image writeSnapshot (juce::Component& component, const juce::String& name, float scale = 1.0f);
juce::File getSnapshotFolder();

// Whether any pixel of the area differs from the colour at its top-left corner by more than
// `tolerance` in a channel: something was drawn there.
bool hasDrawing (const juce::Image& image, juce::Rectangle<int> area, int tolerance = 8);

// Synthetic mouse events delivered straight to a component, as the framework would deliver
// them: positions are in the component's own coordinates.
class SyntheticMouse
{
public:
    void move (juce::Component& target, juce::Point<float> position);
    void down (juce::Component& target, juce::Point<float> position, juce::ModifierKeys modifiers = {});
    void drag (juce::Component& target, juce::Point<float> position, juce::ModifierKeys modifiers = {});
    void up (juce::Component& target, juce::Point<float> position, juce::ModifierKeys modifiers = {});
    void click (juce::Component& target, juce::Point<float> position, juce::ModifierKeys modifiers = {});
    void doubleClick (juce::Component& target, juce::Point<float> position);
    void wheel (juce::Component& target, juce::Point<float> position, float deltaY);
    void enter (juce::Component& target, juce::Point<float> position);
    void exit (juce::Component& target, juce::Point<float> position);

    // The centre of a component in its own coordinates.
    static juce::Point<float> centreOf (const juce::Component& c) { return c.getLocalBounds().toFloat().getCentre(); }

private:
    juce::MouseEvent makeEvent (juce::Component& target, juce::Point<float> position, juce::ModifierKeys modifiers,
                                int clicks) const;

    juce::Point<float> downPosition;
    juce::Time downTime;
    int clickCount = 1;
};

// Answers the editor's questions from a script instead of showing windows. Installed for
// its lifetime. Each question is recorded; answers are taken in order from the queues (an
// empty queue answers "dismissed": -1, no text, no file).
class ScriptedQuestions final : public UserQuestions
{
public:
    struct Question
    {
        juce::String kind; // "ask", "askText" or "chooseFile"
        juce::String title;
        juce::String message;
        juce::StringArray buttons;
        juce::String initialText; // the text a prompt starts with
        juce::File location;      // where a file chooser opens
        bool directories = false; // whether a file chooser picks folders
        juce::String shownText;   // the text of a text field shown in the box
    };

    ScriptedQuestions();
    ~ScriptedQuestions() override;

    std::deque<int> answers;
    std::deque<std::optional<juce::String>> texts;
    std::deque<std::optional<juce::File>> files;
    std::vector<Question> questions;

    void ask (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
              const juce::StringArray& buttons, std::function<void (int)> onAnswer,
              juce::Component* associatedComponent) override;
    void askWithComponent (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                           const juce::StringArray& buttons, std::unique_ptr<juce::Component> content,
                           std::function<void (int)> onAnswer, juce::Component* associatedComponent) override;
    void askText (const juce::String& title, const juce::String& message, const juce::String& initialText,
                  std::function<void (std::optional<juce::String>)> onAnswer,
                  juce::Component* associatedComponent) override;
    void chooseFile (const juce::String& title, const juce::File& initialLocation, const juce::String& patterns,
                     bool forSaving, bool chooseDirectories,
                     std::function<void (std::optional<juce::File>)> onChosen) override;

private:
    void answerNext (std::function<void (int)> onAnswer);
};

// The desktop's box with this title once it is the modal component on the screen, or null
// when none comes within the time.
juce::AlertWindow* waitForBox (const juce::String& title, int timeoutMilliseconds = 3000);
