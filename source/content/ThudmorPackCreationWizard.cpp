/*
 * Builds the pack builder, a component that covers the editor: the constructor sets up four
 * labelled fields, three buttons, a help link and a picture holder, and resized places them at
 * fixed heights. showOver puts a new builder over the editor and makes onClose delete it later on
 * the message loop. EDIT asks UserQuestions for a destination folder. Create gathers the fields
 * into a PackBuildRequest and runs PackBuilder::build with a dialogue tied to the parent. If the
 * build succeeds, it reports, reveals the pack's presets folder through the replaceable desktop
 * actions, and closes.
 */
#include "content/ThudmorPackCreationWizard.h"

#include "content/PackFormat.h"
#include "content/PackHelp.h"
#include "support/PluginLogs.h"
#include "xmlgui/DesktopNotice.h"
#include "xmlgui/UserQuestions.h"

namespace
{
const juce::Colour labelColour (0xffd3d3d3);
const juce::Colour hintColour (0xff808080);
constexpr const char* emptyHint = "Click to set text";

// The header is a bold title followed by the description in the hint grey; resized draws it into
// headerPicture again each time.
juce::AttributedString makeHeaderText()
{
    juce::AttributedString text;
    text.append ("Pack Wizard", juce::Font (17.0f, juce::Font::bold), juce::Colours::white);
    text.append ("\n\n");
    text.append ("Create an add-on pack. It will include the selected preset folder; associated attack samples and an "
                 "automatically generated attack bank preset.",
                 juce::Font (15.0f), hintColour);
    return text;
}
} // namespace

ThudmorPackCreationWizard::ThudmorPackCreationWizard (const juce::File& sourceFolder)
    : headerText (makeHeaderText())
    , source (sourceFolder)
    , helpLink (getPackBuilderHelpLink())
{
    setName ("pack builder");

    setUpField (nameLabel, nameEditor, "Pack Name");
    setUpField (informationLabel, informationEditor, "License and Information");
    setUpField (artistLabel, artistEditor, "Artist Name");
    setUpField (destinationLabel, destinationEditor, "Destination Folder");

    // The pack name starts as the source folder's name, without any extension.
    nameEditor.setText (source.getFileNameWithoutExtension(), false);
    // The licence field wraps words and takes Return as a new line, unlike the single-line fields
    // set up by setUpField.
    informationEditor.setMultiLine (true, true);
    informationEditor.setJustification (juce::Justification::topLeft);
    informationEditor.setIndents (4, 4);
    informationEditor.setReturnKeyStartsNewLine (true);
    informationEditor.setTextToShowWhenEmpty (emptyHint, hintColour);
    artistEditor.setTextToShowWhenEmpty (emptyHint, hintColour);
    // The destination is set only through EDIT: the field shows the chosen folder's name and takes
    // no typing.
    destinationEditor.setReadOnly (true);
    destinationEditor.setTextToShowWhenEmpty ("Choose with EDIT", hintColour);
    destinationEditor.setCaretVisible (false);

    // Each button reports to buttonClicked, which tells the buttons apart by address.
    for (auto* button : { &editButton, &cancelButton, &createButton })
    {
        button->addListener (this);
        addAndMakeVisible (*button);
    }

    helpLabel.setText ("Read instructions online", juce::dontSendNotification);
    helpLabel.setColour (juce::Label::textColourId, juce::Colour (0xffffff00));
    helpLabel.setFont (juce::Font (12.0f, juce::Font::underlined));
    helpLabel.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // The builder listens to the label's mouse events so that mouseDown can open the help link;
    // the destructor removes this listener.
    helpLabel.addMouseListener (this, false);
    addAndMakeVisible (helpLabel);

    pictureLabel.setText ("Image 100px", juce::dontSendNotification);
    pictureLabel.setColour (juce::Label::textColourId, labelColour);
    // Passing false places the label above the picture holder rather than to its left.
    pictureLabel.attachToComponent (&pictureHolder, false);
    addAndMakeVisible (pictureHolder);

    desktop.openLink = [this] (const juce::URL& link)
    { DesktopNotice::openPage (link, "the pack builder's instructions", this); };
    // The builder closes once the pack is built: a notice belongs to the editor below it.
    desktop.reveal = [this] (const juce::File& folder) { DesktopNotice::showFolder (folder, getParentComponent()); };
}

ThudmorPackCreationWizard::~ThudmorPackCreationWizard() { helpLabel.removeMouseListener (this); }

ThudmorPackCreationWizard* ThudmorPackCreationWizard::showOver (juce::Component& editor, const juce::File& sourceFolder)
{
    auto* builder = new ThudmorPackCreationWizard (sourceFolder);
    editor.addAndMakeVisible (builder);
    // If addAndMakeVisible gave the builder no parent, the builder is deleted at once and the
    // caller gets null.
    if (builder->getParentComponent() == nullptr)
    {
        logError ("run", "Problem");
        delete builder;
        return nullptr;
    }

    // Through the SafePointer, a deferred deletion of a builder that is already gone deletes null,
    // which does nothing.
    juce::Component::SafePointer<ThudmorPackCreationWizard> safe (builder);
    builder->onClose = [safe]
    {
        // Not from inside the button's own callback.
        juce::MessageManager::callAsync ([safe] { delete safe.getComponent(); });
    };
    // The builder takes the editor's whole area as it is at the time of the call.
    builder->setBounds (editor.getLocalBounds());
    builder->toFront (true);
    return builder;
}

void ThudmorPackCreationWizard::setUpField (juce::Label& label, juce::TextEditor& editor, const juce::String& title)
{
    label.setText (title, juce::dontSendNotification);
    label.setColour (juce::Label::textColourId, labelColour);
    // Passing false puts each title above its field.
    label.attachToComponent (&editor, false);
    editor.setFont (juce::Font (11.0f));
    // The fields are only 16 pixels high: the text is centred in them rather than hung from
    // the default top indent (which sets it on the bottom edge), and the outline is a plain
    // frame on all four sides, without the bevel whose lower half falls outside the field.
    editor.setIndents (4, 0);
    editor.setJustification (juce::Justification::centredLeft);
    editor.setColour (juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
    addAndMakeVisible (editor);
}

// Reads the fields afresh on each call; the destination stays an empty File until EDIT has
// returned a folder.
PackBuildRequest ThudmorPackCreationWizard::makeRequest() const
{
    PackBuildRequest request;
    request.source = source;
    request.destination = destination;
    request.name = nameEditor.getText();
    request.artist = artistEditor.getText();
    request.information = informationEditor.getText();
    request.picture = pictureHolder.getImage();
    return request;
}

void ThudmorPackCreationWizard::mouseDown (const juce::MouseEvent& event)
{
    // Only clicks on the help label count, and with openLink cleared a click does nothing.
    if (event.eventComponent == &helpLabel && desktop.openLink != nullptr)
        desktop.openLink (helpLink);
}

void ThudmorPackCreationWizard::buttonClicked (juce::Button* button)
{
    if (button == &createButton)
        create();
    else if (button == &cancelButton)
        close();
    else if (button == &editButton)
        chooseDestination();
}

void ThudmorPackCreationWizard::chooseDestination()
{
    // The chooser answers later. If the builder has been deleted by then, or no folder was chosen,
    // the answer is dropped.
    juce::Component::SafePointer<ThudmorPackCreationWizard> safe (this);
    UserQuestions::get().chooseFile ("Name of Destination Folder to Create", {}, {}, true, false,
                                     [safe] (std::optional<juce::File> chosen)
                                     {
                                         if (safe == nullptr || ! chosen.has_value())
                                             return;
                                         safe->destination = *chosen;
                                         // Only the folder's name is shown; the full path is kept
                                         // in destination for makeRequest.
                                         safe->destinationEditor.setText (chosen->getFileName(), false);
                                         safe->repaint();
                                     });
}

void ThudmorPackCreationWizard::create()
{
    // Boxes are associated with the editor below, which outlives the builder.
    EditorPackDialogue dialogue (getParentComponent());
    const auto result = PackBuilder::build (makeRequest(), dialogue);
    // Any result other than built leaves the builder open with its fields unchanged, so the user
    // can change them and press Create again.
    if (result.status != PackBuildResult::Status::built)
        return;

    dialogue.report ("Complete", completeMessage);
    if (desktop.reveal != nullptr)
        desktop.reveal (destination.getChildFile (PackFormat::presetsFolder));
    // Hidden first, so the builder no longer shows while the deletion queued by onClose waits on
    // the message loop.
    setVisible (false);
    close();
}

void ThudmorPackCreationWizard::close()
{
    if (onClose != nullptr)
        onClose();
}

void ThudmorPackCreationWizard::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    // The margin is the height less 20, held between 0 and 20: a height of 30 gives 10, and 200
    // gives 20. The header starts that far below the 10-pixel top inset and always ends 10 pixels
    // above the bottom.
    const auto margin = std::min (std::max (0, h - 20), 20);
    headerArea = { 10, 10 + margin, std::max (0, w - 20), std::max (0, h - 20) - margin };
    // The picture is at least 1 by 1 so the image stays valid at zero size. The text is drawn at
    // the picture's origin, and paint places the picture at headerArea.
    headerPicture = juce::Image (juce::Image::ARGB, std::max (1, headerArea.getWidth()),
                                 std::max (1, headerArea.getHeight()), true);
    {
        juce::Graphics g (headerPicture);
        headerText.draw (g, headerArea.withPosition (0, 0).toFloat());
    }

    // Positions are fixed from the top and only widths follow the component, so the buttons need a
    // height of at least 710.
    nameEditor.setBounds (10, 170, w - 20, 16);
    artistEditor.setBounds (10, 226, w - 20, 16);
    informationEditor.setBounds (10, 282, w - 20, 160);
    destinationEditor.setBounds (10, 482, w - 50, 16);
    editButton.setBounds (w - 40, 482, 30, 16);
    pictureHolder.setBounds (10, 538, 100, 100);
    helpLabel.setBounds (10, 654, w - 20, 16);
    // Cancel and Create each take a third of the inner width, at the left and right edges, with
    // the middle third empty: a width of 320 gives third = 100.
    const auto third = (w - 20) / 3;
    cancelButton.setBounds (10, 690, third, 20);
    createButton.setBounds (w - 10 - third, 690, third, 20);
}

void ThudmorPackCreationWizard::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    // Before the first resized the picture is null, so only the black fill is drawn.
    if (headerPicture.isValid())
        g.drawImageAt (headerPicture, headerArea.getX(), headerArea.getY());
}
