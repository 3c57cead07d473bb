#pragma once

#include "content/EditorPackDialogue.h"
#include "content/ImageHolder.h"
#include "content/PackBuilder.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// The add-on pack builder: covers the editor, asks for the pack's name, licence text, artist,
// picture and destination folder, and builds the pack from one folder of main presets.
class ThudmorPackCreationWizard final : public juce::Component, public juce::Button::Listener
{
public:
    explicit ThudmorPackCreationWizard (const juce::File& sourceFolder);
    ~ThudmorPackCreationWizard() override;

    // Puts a new builder over the whole of `editor` and shows it; it deletes itself when
    // cancelled or done. Null (after logging) when it could not be placed.
    static ThudmorPackCreationWizard* showOver (juce::Component& editor, const juce::File& sourceFolder);

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    // What the desktop does for the builder; tests replace it.
    struct DesktopActions
    {
        std::function<void (const juce::URL&)> openLink;
        std::function<void (const juce::File&)> reveal;
    };
    void setDesktopActions (DesktopActions actions) { desktop = std::move (actions); }

    // Called after "Cancel" and after a completed build (by default: the builder deletes itself).
    std::function<void()> onClose;

    // The request the fields make now.
    [[nodiscard]] PackBuildRequest makeRequest() const;
    [[nodiscard]] const juce::File& getDestination() const noexcept { return destination; }
    [[nodiscard]] const juce::URL& getHelpLink() const noexcept { return helpLink; }

    void chooseDestination();
    void create();

    // Child components, for tests.
    juce::TextEditor& getNameEditor() noexcept { return nameEditor; }
    juce::TextEditor& getInformationEditor() noexcept { return informationEditor; }
    juce::TextEditor& getArtistEditor() noexcept { return artistEditor; }
    juce::TextEditor& getDestinationEditor() noexcept { return destinationEditor; }
    juce::Label& getHelpLabel() noexcept { return helpLabel; }
    ImageHolder& getPictureHolder() noexcept { return pictureHolder; }
    juce::TextButton& getEditButton() noexcept { return editButton; }
    juce::TextButton& getCancelButton() noexcept { return cancelButton; }
    juce::TextButton& getCreateButton() noexcept { return createButton; }

    static constexpr const char* completeMessage =
        "Pack creation is complete.  Please test your pack.  You only need to distribute the .THD file.";

private:
    void setUpField (juce::Label& label, juce::TextEditor& editor, const juce::String& title);
    void close();

    juce::Image headerPicture;
    juce::AttributedString headerText;

    juce::Label nameLabel, informationLabel, artistLabel, destinationLabel;
    juce::TextEditor nameEditor, informationEditor, artistEditor, destinationEditor;
    juce::TextButton editButton{ "EDIT" };

    juce::File destination;
    juce::File source;

    juce::Label helpLabel;
    juce::URL helpLink;

    juce::Label pictureLabel;
    ImageHolder pictureHolder{ 100, 100 };

    juce::TextButton cancelButton{ "Cancel" };
    juce::TextButton createButton{ "Create" };

    juce::Rectangle<int> headerArea;

    DesktopActions desktop;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ThudmorPackCreationWizard)
};
