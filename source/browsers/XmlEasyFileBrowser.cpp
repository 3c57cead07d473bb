/*
 * Acts as a sample picker. PREV and NEXT step through a combo box of the audio files in the
 * current sample's folder, LOAD SAMPLE opens a file chooser, and audio files can also be dropped
 * onto it. Choosing a file fills the list from that file's folder. loadCurrentSample then reads
 * the file and sends it through the store as an XML message that carries the sample as embedded
 * text along with its path. currentFolder, currentName and currentPath describe the file on show.
 * handleMessage only updates the display from a restored message and never sends anything.
 */
#include "browsers/XmlEasyFileBrowser.h"
#include "xmlgui/EditorResources.h"

#include "browsers/PresetListing.h"
#include "engine/AudioSampleFile.h"
#include "params/EditorParameterStore.h"
#include "params/PMsg.h"
#include "support/ChooserFolders.h"
#include "support/Folders.h"
#include "support/PluginLogs.h"
#include "xmlgui/UserQuestions.h"

namespace
{
// Extensions are compared case-insensitively and include the leading dot, which is the form
// getFileExtension returns.
const juce::StringArray droppableExtensions{ ".wav", ".aif", ".aiff" };
const juce::String chooserPatterns = "*.wav;*.aif;*.aiff";
const juce::String loadTooltip = "Click, or drag a file over, to load a new attack sample. Then use NEXT and PREV to "
                                 "flick through other samples in the same folder.";

const juce::Colour dropOutlineColour (0xccffff00);

constexpr int listX = 2;
constexpr int listY = 34;
constexpr int listHeight = 14;
} // namespace

XmlEasyFileBrowser::XmlEasyFileBrowser()
{
    prevButton.setButtonText ("PREV");
    nextButton.setButtonText ("NEXT");
    loadButton.setButtonText ("LOAD SAMPLE");
    loadButton.setTooltip (loadTooltip);
    fileList.setTextWhenNothingSelected (nothingSelectedText);
    fileList.setBounds (listX, listY, 340, listHeight);

    for (auto* button : { &prevButton, &nextButton, &loadButton })
    {
        // The buttons act as plain push buttons; a click never leaves one toggled on.
        button->setClickingTogglesState (false);
        button->addListener (this);
        addAndMakeVisible (*button);
    }
    fileList.addListener (this);
    addAndMakeVisible (fileList);
}

XmlEasyFileBrowser::~XmlEasyFileBrowser()
{
    fileList.removeListener (this);
    for (auto* button : { &prevButton, &nextButton, &loadButton })
        button->removeListener (this);
}

void XmlEasyFileBrowser::configure (const juce::XmlElement& element, juce::Component* parent)
{
    // Without a store the buttons keep their default faces; only the positions below are set.
    if (store != nullptr)
    {
        const auto& resources = store->getResources();
        prevButton.setFaceImage (resources.browserButton);
        nextButton.setFaceImage (resources.browserButton);
        loadButton.setFaceImage (resources.wideBrowserButton);
    }
    prevButton.setTopLeftPosition (0, 0);
    nextButton.setTopLeftPosition (40, 0);
    loadButton.setTopLeftPosition (85, 0);

    configureCommon (this, element);
    setVisible (true);
    if (parent != nullptr)
        parent->addAndMakeVisible (this);
    // resized is called last, so the list is laid out for whatever size the element has left the
    // component.
    resized();
}

void XmlEasyFileBrowser::resized()
{
    // The document's browser is 46 pixels high: the list moves up as far as it must to show
    // its whole box (and the descenders of the file name) below the buttons.
    if (getWidth() > 30)
        fileList.setBounds (listX, juce::jmin (listY, getHeight() - listHeight), getWidth() - 4, listHeight);
}

void XmlEasyFileBrowser::paintOverChildren (juce::Graphics& g)
{
    if (! dragHover)
        return;
    // A black outline would vanish on the dark panel; the lamps' yellow says "drop here".
    g.setColour (dropOutlineColour);
    g.drawRect (getLocalBounds(), 2);
}

//=== the list =================================================================================
juce::Array<juce::File> XmlEasyFileBrowser::listAudioFiles (const juce::File& folder)
{
    auto kept = AudioSampleFile::findSampleFiles (folder);
    PresetListing::sortByPath (kept);
    return kept;
}

void XmlEasyFileBrowser::showFolderOf (const juce::File& file)
{
    // The listener is removed while the list is rebuilt, so filling and selecting entries never
    // reaches comboBoxChanged.
    fileList.removeListener (this);
    fileList.clear (juce::dontSendNotification);

    currentFolder = file.getParentDirectory().getFullPathName();
    currentName = file.getFileName();

    // IDs start at 1 because a ComboBox item ID must not be zero.
    int id = 1;
    for (const auto& audio : listAudioFiles (file.getParentDirectory()))
        fileList.addItem (audio.getFileName(), id++);

    // If the file's name is not in the list, for instance because its type was filtered out,
    // nothing is selected and the box shows nothingSelectedText.
    for (int i = 0; i < fileList.getNumItems(); ++i)
        if (fileList.getItemText (i) == currentName)
            fileList.setSelectedItemIndex (i, juce::dontSendNotification);

    // currentPath is set even when the file is not listed, so loadCurrentSample still tries to
    // load it.
    currentPath = file.getFullPathName();
    fileList.addListener (this);
}

//=== loading and sending ======================================================================
bool XmlEasyFileBrowser::loadCurrentSample()
{
    if (store == nullptr)
        return false;

    const juce::File file (currentPath);
    // Each failure sends a notice and returns false, which lets takeUserFile put back the previous
    // sample.
    if (currentPath.isEmpty() || ! file.existsAsFile())
    {
        store->sendNotice (notAFileText);
        return false;
    }

    AudioSampleFile sample;
    if (! sample.loadFile (file))
    {
        store->sendNotice (unreadableText);
        return false;
    }

    juce::XmlElement message (key);
    message.createNewChildElement ("data")->addTextElement (sample.toEmbeddedText());
    message.createNewChildElement ("file")->setAttribute ("name", currentPath);
    store->sendXml (message);
    return true;
}

void XmlEasyFileBrowser::takeUserFile (const juce::File& file)
{
    // The previous path is saved before showFolderOf overwrites currentPath.
    const auto previousPath = currentPath;
    showFolderOf (file);
    if (loadCurrentSample())
        return;

    // The layer still plays the previous sample, so that is what the browser shows.
    if (previousPath.isNotEmpty())
    {
        // The previous folder is shown again but nothing is sent, because that sample is the one
        // already loaded.
        showFolderOf (juce::File (previousPath));
        return;
    }
    // With no previous sample, the list and all three fields are emptied without notifying anyone.
    fileList.removeListener (this);
    fileList.clear (juce::dontSendNotification);
    fileList.addListener (this);
    currentPath.clear();
    currentFolder.clear();
    currentName.clear();
}

void XmlEasyFileBrowser::sendPreview()
{
    if (store != nullptr)
        store->sendString (keyIndex, previewMessage);
}

void XmlEasyFileBrowser::buttonClicked (juce::Button* button)
{
    const auto selected = fileList.getSelectedItemIndex();
    const auto count = fileList.getNumItems();

    if (button == &nextButton)
    {
        // With nothing selected the index is −1, so NEXT selects the first entry; an empty list
        // gives −1 == count − 1, so nothing moves. The async notification means comboBoxChanged
        // loads the file after sendPreview has already gone out.
        if (selected != count - 1)
            fileList.setSelectedItemIndex (selected + 1, juce::sendNotificationAsync);
        sendPreview();
    }
    else if (button == &prevButton)
    {
        // PREV on the first entry does not wrap around, but the preview is still sent.
        if (selected > 0)
            fileList.setSelectedItemIndex (selected - 1, juce::sendNotificationAsync);
        sendPreview();
    }
    else if (button == &loadButton)
    {
        chooseFile();
    }
}

void XmlEasyFileBrowser::chooseFile()
{
    const juce::Component::SafePointer<XmlEasyFileBrowser> self (this);
    UserQuestions::get().chooseFile ("Select a file", ChooserFolders::startFor (ChooserFolders::sample),
                                     chooserPatterns, false, false,
                                     [self] (std::optional<juce::File> chosen)
                                     {
                                         if (! chosen.has_value())
                                             return;
                                         // The chosen folder is remembered even if the browser has
                                         // been deleted in the meantime; only the loading needs
                                         // the SafePointer.
                                         ChooserFolders::rememberChoice (ChooserFolders::sample, *chosen);
                                         if (self == nullptr)
                                             return;
                                         self->takeUserFile (*chosen);
                                         self->sendPreview();
                                     });
}

void XmlEasyFileBrowser::comboBoxChanged (juce::ComboBox*)
{
    if (fileList.getSelectedItemIndex() < 0)
        return;
    // The path is rebuilt from the stored folder and the entry's text, joined with "/".
    currentPath = currentFolder + "/" + fileList.getText();
    loadCurrentSample();
}

//=== dropped files ============================================================================
bool XmlEasyFileBrowser::isInterestedInFileDrag (const juce::StringArray& files)
{
    // Only the first file decides whether the drag is accepted.
    return ! files.isEmpty() && droppableExtensions.contains (juce::File (files[0]).getFileExtension(), true);
}

void XmlEasyFileBrowser::fileDragEnter (const juce::StringArray&, int, int)
{
    dragHover = true;
    repaint();
}

void XmlEasyFileBrowser::fileDragExit (const juce::StringArray&)
{
    dragHover = false;
    repaint();
}

void XmlEasyFileBrowser::filesDropped (const juce::StringArray& files, int, int)
{
    dragHover = false;
    repaint();
    // A drop of more than one file is accepted but does nothing.
    if (files.size() == 1)
        takeUserFile (juce::File (files[0]));
}

//=== restored samples =========================================================================
void XmlEasyFileBrowser::handleMessage (const PMsg& message)
{
    if (! message.isXml())
    {
        logDebug ("handleMessage", "Non-XML message.  Not handled.");
        return;
    }

    juce::String path, backup;
    message.getFileAndBackup (path, backup);
    const auto resolved = resolveSamplePath (path, backup);
    // The display is rebuilt only when the resolved file exists and differs from the one already
    // shown.
    if (resolved.existsAsFile() && resolved.getFullPathName() != currentPath)
        showFolderOf (resolved);
}
