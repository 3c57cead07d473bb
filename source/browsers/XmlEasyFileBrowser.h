#pragma once

#include "xmlgui/PictureTextButton.h"
#include "xmlgui/XmlComponentInterface.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The sample browser of an attack layer (`gui="filebrowser"`): a list of the audio files in
// the folder of the layer's sample, PREV and NEXT to step through it (never wrapping), LOAD
// SAMPLE for a file chooser, and a drop zone for one audio file. A sample the user picks is
// read here and sent, with its path, as one XML message on the browser's key; a sample a
// preset or the host restores only updates what the browser shows.
class XmlEasyFileBrowser final : public juce::Component,
                                 public juce::FileDragAndDropTarget,
                                 private juce::Button::Listener,
                                 private juce::ComboBox::Listener,
                                 public XmlComponentInterface
{
public:
    static constexpr const char* nothingSelectedText = "Drag a file or use open";
    static constexpr const char* notAFileText = "Could not load file (wasn't a file?)";
    static constexpr const char* unreadableText = "Could not load file (invalid format?)";
    static constexpr const char* previewMessage = "show_attack_preview";

    XmlEasyFileBrowser();
    ~XmlEasyFileBrowser() override;

    //=== XmlComponentInterface ================================================================
    void configure (const juce::XmlElement& element, juce::Component* parent) override;
    void handleMessage (const PMsg& message) override;
    [[nodiscard]] juce::Component* getComponent() override { return this; }

    //=== juce::FileDragAndDropTarget ==========================================================
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void paintOverChildren (juce::Graphics& g) override;
    void resized() override;

    [[nodiscard]] juce::Button& getPrevButton() noexcept { return prevButton; }
    [[nodiscard]] juce::Button& getNextButton() noexcept { return nextButton; }
    [[nodiscard]] juce::Button& getLoadButton() noexcept { return loadButton; }
    [[nodiscard]] juce::ComboBox& getList() noexcept { return fileList; }
    [[nodiscard]] const juce::String& getCurrentPath() const noexcept { return currentPath; }
    [[nodiscard]] const juce::String& getCurrentFolder() const noexcept { return currentFolder; }
    [[nodiscard]] bool isDragHovering() const noexcept { return dragHover; }

    // The audio files the list shows for a folder, in list order: the exact-case audio
    // extensions only, sorted by full path ignoring case.
    [[nodiscard]] static juce::Array<juce::File> listAudioFiles (const juce::File& folder);

private:
    void buttonClicked (juce::Button* button) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    void showFolderOf (const juce::File& file);
    bool loadCurrentSample();
    // A file the user chose or dropped: shown and loaded, or, when it cannot be loaded,
    // refused with the browser left showing the sample that still plays.
    void takeUserFile (const juce::File& file);
    void chooseFile();
    void sendPreview();

    bool dragHover = false;
    PictureTextButton prevButton;
    PictureTextButton nextButton;
    PictureTextButton loadButton;
    juce::ComboBox fileList;
    juce::String currentName;
    juce::String currentPath;
    juce::String currentFolder;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (XmlEasyFileBrowser)
};
