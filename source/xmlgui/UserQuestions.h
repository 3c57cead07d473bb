#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

// Every question the editor asks the user (confirmations, name prompts, notices, file
// choices) goes through the one instance here. The editor never runs a modal loop: each
// question answers through its callback, on the message thread. Tests install a
// replacement that answers from a script.
class UserQuestions
{
public:
    virtual ~UserQuestions() = default;

    // A message box with buttons, in the order given (the first is the default). The answer
    // is the index of the clicked button; closing the box without a button answers -1.
    // With no buttons the box shows an "OK" button.
    virtual void ask (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
                      const juce::StringArray& buttons, std::function<void (int answer)> onAnswer,
                      juce::Component* associatedComponent = nullptr) = 0;

    // The same with a component of the question's own (a description, a picture) shown
    // between the message and the buttons; the box keeps it while it is shown. By default the
    // question is asked without it, so replacements that show no windows need not care.
    virtual void askWithComponent (juce::MessageBoxIconType icon, const juce::String& title,
                                   const juce::String& message, const juce::StringArray& buttons,
                                   std::unique_ptr<juce::Component> content, std::function<void (int answer)> onAnswer,
                                   juce::Component* associatedComponent = nullptr)
    {
        content.reset();
        ask (icon, title, message, buttons, std::move (onAnswer), associatedComponent);
    }

    // A text prompt with "OK" and "Cancel": the typed text, or none when cancelled.
    virtual void askText (const juce::String& title, const juce::String& message, const juce::String& initialText,
                          std::function<void (std::optional<juce::String> text)> onAnswer,
                          juce::Component* associatedComponent = nullptr) = 0;

    // A file chooser for opening (or, with `forSaving`, saving) one file or folder: the
    // chosen file, or none when cancelled.
    virtual void chooseFile (const juce::String& title, const juce::File& initialLocation, const juce::String& patterns,
                             bool forSaving, bool chooseDirectories,
                             std::function<void (std::optional<juce::File> file)> onChosen) = 0;

    // A file chooser for opening several files and folders at once: the chosen ones, in the
    // chooser's order, or none when cancelled. By default it asks for one folder through
    // chooseFile, so replacements that show no windows need not care.
    virtual void chooseFilesAndFolders (const juce::String& title,
                                        std::function<void (juce::Array<juce::File>)> onChosen)
    {
        chooseFile (title, {}, {}, false, true,
                    [onChosen = std::move (onChosen)] (std::optional<juce::File> file)
                    {
                        if (onChosen == nullptr)
                            return;
                        juce::Array<juce::File> chosen;
                        if (file.has_value())
                            chosen.add (*file);
                        onChosen (chosen);
                    });
    }

    // A notice with only an "OK" button; nothing to answer.
    void tell (juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message,
               juce::Component* associatedComponent = nullptr)
    {
        ask (
            icon, title, message, {}, [] (int) {}, associatedComponent);
    }

    // The instance in use: the desktop's own windows unless a replacement is installed.
    static UserQuestions& get();

    // Installs a replacement (not owned) until it is removed again with nullptr.
    static void setReplacement (UserQuestions* replacement) noexcept;
};
