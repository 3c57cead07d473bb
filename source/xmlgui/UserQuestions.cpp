/*
 * Implements UserQuestions for the desktop with asynchronous alert windows and native file
 * choosers, and lets another implementation be put in its place. Each method returns at once and
 * reports the answer through its callback later, once the user has answered or dismissed the
 * dialog. get returns the replacement while one is set; otherwise it returns a single
 * DesktopQuestions made on first use.
 */
#include "xmlgui/UserQuestions.h"

#include <memory>

namespace
{
// Questions as the desktop asks them: asynchronous alert windows and native file choosers.
class DesktopQuestions final : public UserQuestions
{
public:
    void ask (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
              const juce::StringArray& buttons, std::function<void (int)> onAnswer,
              juce::Component* associatedComponent) override
    {
        // A plain question is the same alert with no custom component.
        askWithComponent (icon, title, message, buttons, nullptr, std::move (onAnswer), associatedComponent);
    }

    void askWithComponent (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                           const juce::StringArray& buttons, std::unique_ptr<juce::Component> content,
                           std::function<void (int)> onAnswer, juce::Component* associatedComponent) override
    {
        // The window is made with new and enterModalState is told to delete it when dismissed, so
        // nothing here keeps or frees it.
        auto* window = new juce::AlertWindow (title, message, icon, associatedComponent);
        // The window does not own its custom component; the answer callback keeps it alive
        // until the window is gone (a deleted component leaves its parent by itself).
        std::shared_ptr<juce::Component> shown (std::move (content));
        if (shown != nullptr)
            window->addCustomComponent (shown.get());
        // An empty button list still gives the user a way out: a single OK.
        const auto labels = buttons.isEmpty() ? juce::StringArray ("OK") : buttons;
        // Alert windows report 0 for a dismissal, so button i returns i + 1.
        for (int i = 0; i < labels.size(); ++i)
            window->addButton (labels[i], i + 1, i == 0 ? juce::KeyPress (juce::KeyPress::returnKey) : juce::KeyPress(),
                               i == labels.size() - 1 ? juce::KeyPress (juce::KeyPress::escapeKey) : juce::KeyPress());
        // onAnswer gets the button's index. For Save, Discard and Cancel, Return gives 0, Escape
        // gives 2 and a dismissal without a button gives −1. With one button, both keys answer it.
        window->enterModalState (true,
                                 juce::ModalCallbackFunction::create (
                                     [shown, onAnswer = std::move (onAnswer)] (int result)
                                     {
                                         if (onAnswer != nullptr)
                                             onAnswer (result - 1);
                                     }),
                                 true);
    }

    void askText (const juce::String& title, const juce::String& message, const juce::String& initialText,
                  std::function<void (std::optional<juce::String>)> onAnswer,
                  juce::Component* associatedComponent) override
    {
        auto* window =
            new juce::AlertWindow (title, message, juce::MessageBoxIconType::QuestionIcon, associatedComponent);
        // The editor is named "text" so the callback can read it back by that name.
        window->addTextEditor ("text", initialText);
        window->addButton ("OK", 1, juce::KeyPress (juce::KeyPress::returnKey));
        window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));
        // A SafePointer lets the callback check that the window still exists before reading its
        // editor.
        juce::Component::SafePointer<juce::AlertWindow> safeWindow (window);
        window->enterModalState (true,
                                 juce::ModalCallbackFunction::create (
                                     [safeWindow, onAnswer = std::move (onAnswer)] (int result)
                                     {
                                         if (onAnswer == nullptr)
                                             return;
                                         // Cancel, Escape, a dismissal and a window already gone
                                         // all answer std::nullopt; only OK hands over the text,
                                         // even when it is empty.
                                         if (result != 1 || safeWindow == nullptr)
                                             onAnswer (std::nullopt);
                                         else
                                             onAnswer (safeWindow->getTextEditorContents ("text"));
                                     }),
                                 true);
    }

    void chooseFile (const juce::String& title, const juce::File& initialLocation, const juce::String& patterns,
                     bool forSaving, bool chooseDirectories,
                     std::function<void (std::optional<juce::File>)> onChosen) override
    {
        // The chooser is shared with its own callback, which keeps it alive while the asynchronous
        // dialog is open.
        auto chooser = std::make_shared<juce::FileChooser> (title, initialLocation, patterns);
        // In save mode the dialog asks before overwriting; chooseDirectories picks folders instead
        // of files in either mode.
        int flags = forSaving ? juce::FileBrowserComponent::saveMode : juce::FileBrowserComponent::openMode;
        flags |= chooseDirectories ? juce::FileBrowserComponent::canSelectDirectories
                                   : juce::FileBrowserComponent::canSelectFiles;
        if (forSaving)
            flags |= juce::FileBrowserComponent::warnAboutOverwriting;
        chooser->launchAsync (flags,
                              [chooser, onChosen = std::move (onChosen)] (const juce::FileChooser& finished)
                              {
                                  if (onChosen == nullptr)
                                      return;
                                  const auto result = finished.getResult();
                                  // A cancelled dialog comes back as an empty File, which becomes
                                  // std::nullopt.
                                  if (result == juce::File())
                                      onChosen (std::nullopt);
                                  else
                                      onChosen (result);
                              });
    }

    void chooseFilesAndFolders (const juce::String& title,
                                std::function<void (juce::Array<juce::File>)> onChosen) override
    {
        // With no start folder and no pattern filter, the dialog may open anywhere and shows every
        // file.
        auto chooser = std::make_shared<juce::FileChooser> (title, juce::File(), juce::String());
        constexpr int flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                              | juce::FileBrowserComponent::canSelectDirectories
                              | juce::FileBrowserComponent::canSelectMultipleItems;
        chooser->launchAsync (flags,
                              [chooser, onChosen = std::move (onChosen)] (const juce::FileChooser& finished)
                              {
                                  // A cancelled dialog hands over an empty array.
                                  if (onChosen != nullptr)
                                      onChosen (finished.getResults());
                              });
    }
};

UserQuestions* replacementQuestions = nullptr;
} // namespace

UserQuestions& UserQuestions::get()
{
    // The replacement is not owned and wins while it is set; passing null to setReplacement brings
    // back the desktop questions.
    if (replacementQuestions != nullptr)
        return *replacementQuestions;
    // The function-local static is built on the first call made while no replacement is set.
    static DesktopQuestions desktop;
    return desktop;
}

void UserQuestions::setReplacement (UserQuestions* replacement) noexcept { replacementQuestions = replacement; }
