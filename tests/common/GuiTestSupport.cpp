/*
 * Helpers for driving the editor without a screen: PNG snapshots, a pixel test for drawn content,
 * a mouse that calls a component's handlers directly, a UserQuestions replacement that answers
 * from queues, and a wait for a modal alert box. SyntheticMouse keeps the last press position and
 * time and a click count, so the events after a press carry them as the framework's would.
 * ScriptedQuestions installs itself for its lifetime and answers synchronously, so each callback
 * runs inside the ask call that triggered it.
 */
#include "common/GuiTestSupport.h"

#include <cmath>

// The framework's own step of its Linux message loop (the plug-in builds without modal
// loops, so MessageManager::runDispatchLoopUntil does not exist here).
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

juce::File getSnapshotFolder()
{
    // The folder comes from the build; creating it on every call lets the first snapshot of a
    // fresh build folder be written.
    auto folder = juce::File (THUDMOR_SNAPSHOT_DIR);
    folder.createDirectory();
    return folder;
}

juce::Image writeSnapshot (juce::Component& component, const juce::String& name, float scale)
{
    // The scale multiplies the pixel size: a 100x50 component at 2.0 gives a 200x100 image.
    auto image = component.createComponentSnapshot (component.getLocalBounds(), true, scale);
    // A JUCE FileOutputStream appends to an existing file, so the old snapshot of the same name is
    // deleted first.
    auto file = getSnapshotFolder().getChildFile (juce::File::createLegalFileName (name) + ".png");
    file.deleteFile();
    // If the file cannot be opened, nothing is written but the image is still returned.
    if (juce::FileOutputStream stream (file); stream.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, stream);
    return image;
}

bool hasDrawing (const juce::Image& image, juce::Rectangle<int> area, int tolerance)
{
    // Only the part inside the image is scanned; an area wholly outside it counts as blank.
    area = area.getIntersection (image.getBounds());
    if (area.isEmpty())
        return false;

    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    // The top-left pixel is the reference and alpha is not compared. With tolerance 8 and
    // reference (20,20,20), a pixel (29,20,20) counts as drawing and (28,20,20) does not.
    const auto reference = pixels.getPixelColour (area.getX(), area.getY());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto c = pixels.getPixelColour (x, y);
            if (std::abs (c.getRed() - reference.getRed()) > tolerance
                || std::abs (c.getGreen() - reference.getGreen()) > tolerance
                || std::abs (c.getBlue() - reference.getBlue()) > tolerance)
                return true;
        }
    return false;
}

// The target is both event and originating component; the press position and time are those of the
// last down, or their defaults before any press.
juce::MouseEvent SyntheticMouse::makeEvent (juce::Component& target, juce::Point<float> position,
                                            juce::ModifierKeys modifiers, int clicks) const
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (source, position, modifiers, juce::MouseInputSource::defaultPressure,
                             juce::MouseInputSource::defaultOrientation, juce::MouseInputSource::defaultRotation,
                             juce::MouseInputSource::defaultTiltX, juce::MouseInputSource::defaultTiltY, &target,
                             &target, now, downPosition, downTime, clicks, false);
}

void SyntheticMouse::move (juce::Component& target, juce::Point<float> position)
{
    target.mouseMove (makeEvent (target, position, {}, 1));
}

void SyntheticMouse::enter (juce::Component& target, juce::Point<float> position)
{
    target.mouseEnter (makeEvent (target, position, {}, 1));
}

void SyntheticMouse::exit (juce::Component& target, juce::Point<float> position)
{
    target.mouseExit (makeEvent (target, position, {}, 1));
}

void SyntheticMouse::down (juce::Component& target, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    // Remembered so that the drag and up events that follow carry where and when the press began.
    downPosition = position;
    downTime = juce::Time::getCurrentTime();
    // A press with no button flag gets the left button, so handlers that test for a pressed button
    // see one; up passes its modifiers unchanged.
    const auto withButton =
        modifiers.isAnyMouseButtonDown() ? modifiers : modifiers.withFlags (juce::ModifierKeys::leftButtonModifier);
    target.mouseDown (makeEvent (target, position, withButton, clickCount));
}

void SyntheticMouse::drag (juce::Component& target, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    const auto withButton =
        modifiers.isAnyMouseButtonDown() ? modifiers : modifiers.withFlags (juce::ModifierKeys::leftButtonModifier);
    target.mouseDrag (makeEvent (target, position, withButton, clickCount));
}

void SyntheticMouse::up (juce::Component& target, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    target.mouseUp (makeEvent (target, position, modifiers, clickCount));
}

void SyntheticMouse::click (juce::Component& target, juce::Point<float> position, juce::ModifierKeys modifiers)
{
    // Uses the current click count, which is 1 except inside doubleClick.
    down (target, position, modifiers);
    up (target, position, modifiers);
}

void SyntheticMouse::doubleClick (juce::Component& target, juce::Point<float> position)
{
    // A double click is a single click, then a press and release with count 2, then
    // mouseDoubleClick; the count goes back to 1 so later clicks are single again.
    click (target, position);
    clickCount = 2;
    down (target, position);
    up (target, position);
    target.mouseDoubleClick (makeEvent (target, position, {}, 2));
    clickCount = 1;
}

void SyntheticMouse::wheel (juce::Component& target, juce::Point<float> position, float deltaY)
{
    juce::MouseWheelDetails details;
    details.deltaX = 0.0f;
    // Vertical only: no horizontal, reversed, smooth or inertial movement.
    details.deltaY = deltaY;
    details.isReversed = false;
    details.isSmooth = false;
    details.isInertial = false;
    target.mouseWheelMove (makeEvent (target, position, {}, 1), details);
}

// Installs itself as the replacement; the destructor removes it again.
ScriptedQuestions::ScriptedQuestions() { UserQuestions::setReplacement (this); }

ScriptedQuestions::~ScriptedQuestions() { UserQuestions::setReplacement (nullptr); }

void ScriptedQuestions::ask (juce::MessageBoxIconType, const juce::String& title, const juce::String& message,
                             const juce::StringArray& buttons, std::function<void (int)> onAnswer, juce::Component*)
{
    // Recorded before answering, so a question asked from inside the callback lands after this one
    // in the list.
    questions.push_back ({ "ask", title, message, buttons, {}, {} });
    answerNext (std::move (onAnswer));
}

void ScriptedQuestions::askWithComponent (juce::MessageBoxIconType, const juce::String& title,
                                          const juce::String& message, const juce::StringArray& buttons,
                                          std::unique_ptr<juce::Component> content, std::function<void (int)> onAnswer,
                                          juce::Component*)
{
    // The text of a TextEditor content is recorded as shownText; any other content records an
    // empty string.
    const auto* field = dynamic_cast<const juce::TextEditor*> (content.get());
    questions.push_back ({ "ask", title, message, buttons, {}, {}, false, field != nullptr ? field->getText() : "" });
    answerNext (std::move (onAnswer));
}

void ScriptedQuestions::answerNext (std::function<void (int)> onAnswer)
{
    // An empty queue answers -1, as a dismissed box would.
    int answer = -1;
    if (! answers.empty())
    {
        answer = answers.front();
        answers.pop_front();
    }
    // The answer is taken from the queue even when there is no callback to receive it.
    if (onAnswer != nullptr)
        onAnswer (answer);
}

void ScriptedQuestions::askText (const juce::String& title, const juce::String& message,
                                 const juce::String& initialText,
                                 std::function<void (std::optional<juce::String>)> onAnswer, juce::Component*)
{
    // Recorded with OK and Cancel as its buttons; a queued nullopt answers like Cancel, and so
    // does an empty queue.
    questions.push_back ({ "askText", title, message, { "OK", "Cancel" }, initialText, {} });
    std::optional<juce::String> text;
    if (! texts.empty())
    {
        text = texts.front();
        texts.pop_front();
    }
    if (onAnswer != nullptr)
        onAnswer (text);
}

void ScriptedQuestions::chooseFile (const juce::String& title, const juce::File& initialLocation,
                                    const juce::String& patterns, bool, bool chooseDirectories,
                                    std::function<void (std::optional<juce::File>)> onChosen)
{
    // The file patterns are kept in the message field; whether the chooser is for saving is not
    // recorded.
    questions.push_back ({ "chooseFile", title, patterns, {}, {}, initialLocation, chooseDirectories });
    std::optional<juce::File> file;
    if (! files.empty())
    {
        file = files.front();
        files.pop_front();
    }
    if (onChosen != nullptr)
        onChosen (file);
}

juce::AlertWindow* waitForBox (const juce::String& title, int timeoutMilliseconds)
{
    juce::AlertWindow* box = nullptr;
    runMessageLoopUntil (
        [&]
        {
            // Polled between slices of the message loop until the modal component is an
            // AlertWindow with this title that is on screen.
            box = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());
            return box != nullptr && box->getName() == title && box->isShowing();
        },
        timeoutMilliseconds);
    // After a timeout, a box with this title is still returned even if it is not showing; any
    // other outcome gives null.
    return box != nullptr && box->getName() == title ? box : nullptr;
}
