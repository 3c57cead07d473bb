#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The welcome screen's short dialogue that turns folders of the user's own kick samples into
// attack banks: the user picks folders (or single samples), names each one for the BANK menu,
// and goes round again until done. Each bank is an attack preset in the user's attack folder
// that starts the layer on the folder's first sample. Every question goes through
// UserQuestions; the dialogue keeps itself alive until its last answer.
class SetupWizard final : public std::enable_shared_from_this<SetupWizard>
{
public:
    // Boxes are shown over `associated` (the welcome screen) while it exists.
    static void run (juce::Component* associated);

    // Where a bank of the given name goes: the user's attack folder, extension ".preset" (a
    // name with a dot loses what follows its last dot).
    [[nodiscard]] static juce::File bankFileFor (const juce::String& name);

    static constexpr const char* introTitle = "Installation Wizard";
    static constexpr const char* introText =
        "This wizard will let you:\n- Select one or more folders of samples.\n- Set a name for each folder for the "
        "BANK "
        "menu\n- Repeat the process until you have finished\n\nWe recommend adding folders of kick drum samples, but "
        "there's nothing to stop you experimenting with other types of sound.";
    static constexpr const char* chooserTitle = "Select folder(s) with kick drum sounds";
    static constexpr const char* nameTitle = "What should I call this folder?";
    static constexpr const char* overwriteTitle = "File Already Exists";
    static constexpr const char* errorTitle = "Error";
    static constexpr const char* moreTitle = "Add more folders?";
    static constexpr const char* moreText = "Add more folders";

    explicit SetupWizard (juce::Component* associated);

private:
    void chooseSources();
    void nameSource (std::shared_ptr<juce::Array<juce::File>> sources, int index);
    void writeBank (std::shared_ptr<juce::Array<juce::File>> sources, int index, const juce::File& bank);
    void askForMore();

    juce::Component::SafePointer<juce::Component> associated;
};
