/*
 * Exercises the pack components: the drop zone that takes dragged .thd packs and installs them,
 * the file-chooser installer, the picture holder, the pack description shown in the install
 * question, and the pack creation wizard. Pictures and PNG files are made on the fly, and some
 * components are put on the desktop and driven through their peer's mouse and drag entry points.
 * Each test sets up a PackSandbox or scoped folder first, then a ScriptedQuestions object that
 * records every question and supplies scripted answers and chosen files. Installs and change
 * messages finish on the message loop, so the tests run it before checking results.
 */
#include "common/GuiTestSupport.h"
#include "content/PackInstallChooser.h"
#include "content/PackTestSupport.h"
#include "content/PresetPackDescriptionComponent.h"
#include "content/PresetPackDragTarget.h"
#include "content/ThudmorPackCreationWizard.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "editor/VellmarkKick7702AudioProcessorEditor.h"
#include "xmlgui/LookAndFeelVM.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

using namespace packtest;

namespace
{
// Returns an opaque RGB picture with a diagonal gradient and a translucent black ellipse, so
// snapshots and rescaled copies have content that is not one flat colour.
juce::Image makePicture (int width, int height)
{
    // The true argument clears the pixels before the gradient is drawn over them.
    juce::Image picture (juce::Image::RGB, width, height, true);
    juce::Graphics g (picture);
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xff401010), 0.0f, 0.0f, juce::Colour (0xffd06020),
                                             (float) width, (float) height, false));
    g.fillAll();
    g.setColour (juce::Colours::black.withAlpha (0.6f));
    // The ellipse's box is the picture inset by a quarter of its width on every side; for 300 by
    // 200 that is 75 px each way, leaving a 150 by 50 box at (75, 75).
    g.fillEllipse (juce::Rectangle<float> ((float) width, (float) height).reduced ((float) width / 4.0f));
    return picture;
}

// Writes the picture as PNG and returns the same file so a call can sit in an initialiser.
juce::File writePng (const juce::File& file, const juce::Image& picture)
{
    (void) file.deleteFile();
    // JUCE's FileOutputStream opens an existing file at its end, so the file is deleted first to
    // stop old bytes from surviving ahead of the new image. The stream flushes when it is
    // destroyed on return.
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (picture, stream);
    return file;
}

// Counts change broadcasts. JUCE delivers them later on the message thread, so a test must run the
// loop before it reads count.
struct ChangeCounter final : public juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

// A window on the display with a button along its bottom and the drop zone over it, driven
// through the window's own mouse and file-drag entry points, as the system drives them.
struct DropZoneWindow
{
    // Lays out a 222 by 300 window with the button at y 250 to 280 and the zone across the bottom
    // PresetPackDragTarget::height pixels. The zone is added after the button, so it lies in front
    // of it wherever they overlap. Putting the content on the desktop gives it the peer that mouse
    // and drag events go through.
    DropZoneWindow()
    {
        content.setSize (222, 300);
        button.setBounds (20, 250, 180, 30);
        button.onClick = [this] { ++clicks; };
        content.addAndMakeVisible (button);
        zone.setBounds (0, 300 - PresetPackDragTarget::height, 222, PresetPackDragTarget::height);
        content.addAndMakeVisible (zone);
        content.addToDesktop (0);
        content.setVisible (true);
    }

    // Runs before the members are destroyed, while the peer still exists to deliver the final
    // move.
    ~DropZoneWindow()
    {
        mouse (juce::Point<float> (-100.0f, -100.0f), {}); // the pointer leaves
        content.removeFromDesktop();
    }

    // Valid only while the content is on the desktop; the constructor adds it and the destructor
    // removes it last.
    juce::ComponentPeer& peer() { return *content.getPeer(); }

    // Sends one mouse event at a window position with the given button state. A call with no
    // buttons, then with the left button, then with none again forms a move, press and release,
    // which the button counts as a click.
    void mouse (juce::Point<float> position, juce::ModifierKeys buttons)
    {
        peer().handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, buttons,
                                 juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                 juce::Time::currentTimeMillis());
    }

    // Declared before zone, so it exists when the zone is built from it. The tests read the offers
    // and notices it records.
    std::shared_ptr<ScriptedPackDialogue> dialogue = std::make_shared<ScriptedPackDialogue>();
    juce::Component content;
    juce::TextButton button{ "Level" };
    PresetPackDragTarget zone{ dialogue };
    int clicks = 0;
};
} // namespace

// Checks that the zone accepts a drag only when every file has the .thd extension, matched without
// regard to case. One other file in the list, or an empty list, is refused.
TEST (PackDropZone, WantsOnlyDragsOfPackFiles)
{
    PresetPackDragTarget zone (std::make_shared<ScriptedPackDialogue>());
    struct Case
    {
        juce::StringArray files;
        bool wanted;
    };
    const Case cases[] = {
        { { "/a/Kicks.thd" }, true },
        { { "/a/KICKS.THD", "/b/more.thd" }, true },
        { { "/a/Kicks.thd", "/a/notes.txt" }, false },
        { { "/a/Kicks.zip" }, false },
        { {}, false },
    };
    // The joined file list in the failure message tells which case failed.
    for (const auto& c : cases)
        EXPECT_EQ (zone.isInterestedInFileDrag (c.files), c.wanted) << c.files.joinIntoString (", ");
}

// Checks the idle zone is transparent and the hovering zone draws a translucent overlay with a
// message. A drop of two packs then installs them one after the other, each with a question and a
// notice.
TEST (PackDropZone, DrawsOnlyWhileAPackHoversAndInstallsEveryDroppedPackInTurn)
{
    const PackSandbox sandbox;
    const auto first = sandbox.writePack ("First.thd", makeZip (minimalPackEntries ("First Pack\nOne")));
    const auto second = sandbox.writePack ("Second.thd", makeZip (minimalPackEntries ("Second Pack\nTwo")));
    ScriptedQuestions questions;
    // Answer 0 picks the first button, so each install is accepted and each notice is dismissed.
    questions.answers = { 0, 0, 0, 0 }; // "Yes", notice, "Yes", notice
    PresetPackDragTarget zone;          // the editor's own dialogue: its questions go through UserQuestions
    zone.setSize (222, PresetPackDragTarget::height);

    const auto idle = writeSnapshot (zone, "pack-drop-zone-idle");
    // The centre of the 222-wide zone stays fully transparent while nothing hovers.
    EXPECT_EQ (idle.getPixelAt (111, 35).getAlpha(), 0);

    zone.fileDragEnter ({ first.getFullPathName() }, 10, 10);
    const auto hovering = writeSnapshot (zone, "pack-drop-zone-hover");
    EXPECT_TRUE (zone.isDragHovering());
    EXPECT_NEAR (hovering.getPixelAt (5, 5).getFloatAlpha(), 0.6f, 0.02f);
    EXPECT_TRUE (hasDrawing (hovering, { 40, 20, 142, 30 }));
    zone.fileDragExit ({ first.getFullPathName() });
    EXPECT_FALSE (zone.isDragHovering());

    zone.fileDragEnter ({ first.getFullPathName() }, 10, 10);
    // Dropping ends the hover at once, but the installs run later on the message loop.
    zone.filesDropped ({ first.getFullPathName(), second.getFullPathName() }, 10, 10);
    EXPECT_FALSE (zone.isDragHovering());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return questions.questions.size() >= 4; }));

    // Exactly four questions, in offer-notice-offer-notice order, shows the second pack is offered
    // only after the first has finished installing.
    ASSERT_EQ (questions.questions.size(), 4u);
    EXPECT_EQ (questions.questions[0].title, "Thudmor");
    EXPECT_EQ (questions.questions[0].message, "Do you want to install First Pack (by One)\n\n");
    EXPECT_EQ (questions.questions[0].buttons, juce::StringArray ({ "Yes", "No" }));
    EXPECT_EQ (questions.questions[1].title, "Notice");
    EXPECT_EQ (questions.questions[1].message, "Installation successful.");
    EXPECT_EQ (questions.questions[2].message, "Do you want to install Second Pack (by Two)\n\n");
    EXPECT_EQ (questions.questions[3].message, "Installation successful.");
}

// The first call's file answer is nullopt, a cancelled chooser, so only the chooser question is
// recorded. The second call gets the pack, so the offer and the notice follow.
TEST (PackInstallChooser, InstallsTheChosenPackAndNothingWhenCancelled)
{
    const PackSandbox sandbox;
    const auto pack = sandbox.writePack ("Chosen.thd", makeZip (minimalPackEntries ("Chosen Pack\nMe")));
    ScriptedQuestions questions;
    questions.files = { std::nullopt, pack };
    questions.answers = { 0, 0 }; // "Yes", then the notice

    chooseAndInstallPack();
    ASSERT_EQ (questions.questions.size(), 1u);
    EXPECT_EQ (questions.questions[0].kind, "chooseFile");
    EXPECT_EQ (questions.questions[0].title, "Select .THD add-on pack to install");
    // The chooser's file pattern is recorded in the question's message field.
    EXPECT_EQ (questions.questions[0].message, "*.thd");

    chooseAndInstallPack();
    // Questions add up across both calls, so this call's chooser is index 1 and its offer and
    // notice are 2 and 3.
    ASSERT_EQ (questions.questions.size(), 4u);
    EXPECT_EQ (questions.questions[2].message, "Do you want to install Chosen Pack (by Me)\n\n");
    EXPECT_EQ (questions.questions[3].message, "Installation successful.");
    // The test expects the installed preset under the user data presets folder for the pack's
    // name.
    EXPECT_TRUE (PackFormat::installedPresetsFolder (PackSandbox::userData(), "main", "Chosen Pack")
                     .getChildFile ("Thump.preset")
                     .existsAsFile());
}

// The zone lies over the controls at the bottom of the editor: their clicks reach them, while
// a pack dragged in from the file manager reaches the zone.
TEST (PackDropZone, LetsClicksThroughToTheControlsAndTakesFileDrags)
{
    // Checks that mouse events reach the button under the zone, while a file drag over the same
    // spot reaches the zone and installs the pack.
    const PackSandbox sandbox;
    const auto pack = sandbox.writePack ("Dropped.thd", makeZip (minimalPackEntries ("Dropped Pack\nMe")));
    DropZoneWindow window;
    const juce::Point<float> onButton (110.0f, 265.0f);

    // The pointer is moved in first with no buttons, so the press that follows lands on a
    // component already under the mouse.
    window.mouse (onButton, {});
    window.mouse (onButton, juce::ModifierKeys::leftButtonModifier);
    window.mouse (onButton, {});
    EXPECT_EQ (window.clicks, 1);
    // The mouse source reports the button, not the zone in front of it, as the component under the
    // pointer.
    EXPECT_EQ (juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse(), &window.button);

    // The pointer leaves the window before the drag begins, as it would when a drag starts in
    // another application.
    window.mouse ({ -100.0f, -100.0f }, {}); // to the file manager
    juce::ComponentPeer::DragInfo drag;
    drag.files = { pack.getFullPathName() };
    drag.position = onButton.roundToInt();
    // True means some component in the window accepted the dragged files.
    EXPECT_TRUE (window.peer().handleDragMove (drag));
    EXPECT_TRUE (window.zone.isDragHovering());
    EXPECT_TRUE (window.peer().handleDragDrop (drag));
    // The install is finished by the message loop, so the test waits until a notice has been
    // recorded.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return ! window.dialogue->notices.isEmpty(); }));
    EXPECT_EQ (window.dialogue->offers[0].question, "Do you want to install Dropped Pack (by Me)\n\n");
    EXPECT_EQ (window.dialogue->notices, juce::StringArray ("Installation successful."));
    // The drop must not have produced a click on the button it passed over.
    EXPECT_EQ (window.clicks, 1);

    // Other files dragged over the controls are not the zone's.
    drag.files = { sandbox.root().getChildFile ("kick.wav").getFullPathName() };
    // A .wav file is refused, and the exit event must leave the zone not hovering.
    EXPECT_FALSE (window.peer().handleDragMove (drag));
    window.peer().handleDragExit (drag);
    EXPECT_FALSE (window.zone.isDragHovering());
}

// In the editor itself: wherever the pointer is in the bottom strip, the control there (or the
// background) gets the mouse; a file dragged in from outside meets the zone everywhere in it.
TEST (PackDropZone, InTheEditorTheZoneYieldsToWhatLiesBelowIt)
{
    // Checks in the real editor that mouse hit-tests in the bottom strip never land on the drop
    // zone, yet once the pointer has left, a plain hit-test finds the zone at every point of the
    // strip.
    VellmarkKick7702AudioProcessor processor;
    std::unique_ptr<VellmarkKick7702AudioProcessorEditor> editor (
        dynamic_cast<VellmarkKick7702AudioProcessorEditor*> (processor.createEditor()));
    ASSERT_NE (editor, nullptr);
    // The strip scanned is y 682 to 749 of this 750 px height.
    editor->setSize (222, 750);
    editor->addToDesktop (0);
    editor->setVisible (true);
    // The resizer content and the editor itself both count as background in the tally below.
    auto& content = editor->getResizer();
    auto* zone = editor->getPluginEditor().getPackDropTarget();
    ASSERT_NE (zone, nullptr);

    const auto send = [&] (juce::Point<float> position)
    {
        editor->getPeer()->handleMouseEvent (
            juce::MouseInputSource::InputSourceType::mouse, position, {}, juce::MouseInputSource::defaultPressure,
            juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    };
    int controlsFound = 0;
    // The grid has rows at y 682, 688, up to 748 (12 rows) and columns at x 4, 16, up to 220 (19
    // columns), so 228 points.
    for (int y = 682; y < 750; y += 6)
        for (int x = 4; x < 222; x += 12)
        {
            const juce::Point<int> point (x, y);
            send (point.toFloat());
            send (point.toFloat() + juce::Point<float> (0.5f, 0.0f)); // the pointer is in: the next event decides
            auto* under = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
            ASSERT_NE (under, zone) << point.toString();
            // Counts points where a real control, not the background, is under the mouse.
            controlsFound += under != &content && under != editor.get();
        }
    EXPECT_GT (controlsFound, 0) << "some control reaches into the strip";

    // With the pointer outside the window, the zone's hit-test is checked the way a drag from
    // outside meets it.
    send ({ -100.0f, -100.0f });
    for (int y = 682; y < 750; y += 6)
        for (int x = 4; x < 222; x += 12)
            ASSERT_EQ (content.getComponentAt (juce::Point<int> (x, y)), zone) << x << "," << y;
    editor->removeFromDesktop();
}

// Checks the picture holder: it takes one PNG, JPG, JPEG or GIF file in any case and refuses BMP
// or more than one file. A good picture is rescaled to 100 by 100 and broadcast. A file that will
// not decode raises an alert and leaves the picture and listeners untouched.
TEST (PackImageHolder, TakesOneDroppedPictureRescaledToItsSize)
{
    // Must exist before the broken drop so the alert is recorded instead of shown.
    const ScriptedQuestions questions;
    const ScopedTestFolder folder ("image-holder");
    const auto wide = writePng (folder.get().getChildFile ("wide.png"), makePicture (300, 200));
    const auto broken = folder.get().getChildFile ("broken.jpg");
    (void) broken.replaceWithText ("not a picture");

    ImageHolder holder;
    struct Case
    {
        juce::StringArray files;
        bool wanted;
    };
    for (const auto& c :
         { Case{ { "/a.png" }, true }, Case{ { "/a.JPG" }, true }, Case{ { "/a.gif" }, true },
           Case{ { "/a.jpeg" }, true }, Case{ { "/a.bmp" }, false }, Case{ { "/a.png", "/b.png" }, false } })
        EXPECT_EQ (holder.isInterestedInFileDrag (c.files), c.wanted) << c.files.joinIntoString (", ");
    // Built with a true third argument, the holder refuses even a single PNG.
    EXPECT_FALSE (ImageHolder (100, 100, true).isInterestedInFileDrag ({ "/a.png" }));

    ChangeCounter changes;
    holder.addChangeListener (&changes);
    holder.fileDragEnter ({ wide.getFullPathName() }, 5, 5);
    EXPECT_TRUE (holder.isDragHovering());
    holder.filesDropped ({ wide.getFullPathName() }, 5, 5);
    EXPECT_FALSE (holder.isDragHovering());
    // The 300 by 200 picture comes back as 100 by 100, the size this holder was built with.
    EXPECT_EQ (holder.getImage().getBounds(), juce::Rectangle<int> (100, 100));
    // The change message arrives through the message loop, so the count is awaited and not read at
    // once.
    EXPECT_TRUE (runMessageLoopUntil ([&] { return changes.count == 1; }));
    const auto kept = holder.getImage();

    holder.filesDropped ({ broken.getFullPathName() }, 5, 5);
    ASSERT_EQ (questions.questions.size(), 1u);
    EXPECT_EQ (questions.questions[0].title, "Invalid Image");
    EXPECT_EQ (questions.questions[0].message, "Image could not be decoded");
    EXPECT_EQ (holder.getImage(), kept);
    // The loop runs a while longer so a stray broadcast from the failed drop would have time to
    // arrive and show up in the count.
    runMessageLoopFor (20);
    EXPECT_EQ (changes.count, 1);
    holder.removeChangeListener (&changes);
}

// Checks the description's layout and text, then renders it inside an alert box as the installer
// shows it.
TEST (PackDescription, ShowsThePictureAndTheReadmeSideBySide)
{
    LookAndFeelVM lookAndFeel;
    const auto readme = juce::String ("Deep Rollers by Ann Artist.\r\n\r\nTwelve rolling techno kicks with their own "
                                      "attack samples. Free for any use in your music; please do not resell the "
                                      "samples as they are.");
    PresetPackDescriptionComponent description (readme, makePicture (300, 200));
    description.setLookAndFeel (&lookAndFeel);

    // The widths add up to 360: a 5 px margin, the 100 px picture, a 5 px gap, 245 px of text and
    // a 5 px right margin.
    EXPECT_EQ (description.getBounds(), juce::Rectangle<int> (360, 100));
    EXPECT_EQ (description.getPicture().getBounds(), juce::Rectangle<int> (5, 0, 100, 100));
    EXPECT_EQ (description.getText().getBounds(), juce::Rectangle<int> (110, 0, 245, 100));
    // Windows line endings in the readme are turned into plain newlines.
    EXPECT_EQ (description.getText().getText(), readme.replace ("\r\n", "\n"));
    EXPECT_TRUE (description.getText().isReadOnly() && description.getText().isMultiLine());
    EXPECT_EQ (description.getPicture().getImage().getBounds(), juce::Rectangle<int> (100, 100));
    writeSnapshot (description, "pack-description");

    // As the installer shows it.
    juce::AlertWindow box ("Thudmor", "Do you want to install Deep Rollers (by Ann Artist)\n\n",
                           juce::MessageBoxIconType::QuestionIcon);
    box.setLookAndFeel (&lookAndFeel);
    // The box does not own the description; it is removed again below before the test ends.
    box.addCustomComponent (&description);
    box.addButton ("Yes", 1);
    box.addButton ("No", 2);
    const auto picture = writeSnapshot (box, "pack-install-question");
    EXPECT_GE (picture.getWidth(), 360);
    box.removeCustomComponent (0);
    box.setLookAndFeel (nullptr);
    description.setLookAndFeel (nullptr);
}

namespace
{
// Puts a creation wizard at editor size over a source preset folder. Its desktop actions are
// replaced by recorders, so links and folders are only logged, and onClose counts closes.
struct BuilderFixture
{
    BuilderFixture()
    {
        builder.setLookAndFeel (&lookAndFeel);
        builder.setSize (222, 750);
        builder.setDesktopActions ({ [this] (const juce::URL& link) { opened.add (link.toString (true)); },
                                     [this] (const juce::File& file) { revealed.add (file.getFullPathName()); } });
        builder.onClose = [this] { ++closed; };
    }

    ~BuilderFixture() { builder.setLookAndFeel (nullptr); }

    // Makes a folder named Drums.preset holding one preset, Thump.preset, whose attack_file points
    // at a short WAV written beside it.
    static juce::File makeSource (const juce::File& folder)
    {
        const auto source = folder.getChildFile ("Drums.preset");
        (void) source.createDirectory();
        const auto sample = folder.getChildFile ("Kick.wav");
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (sample.createOutputStream().release(), 44100, 1, 16, {}, 0));
        juce::AudioBuffer<float> audio (1, 500);
        for (int i = 0; i < 500; ++i)
            audio.setSample (0, i, std::sin ((float) i * 0.3f) * 0.5f);
        writer->writeFromAudioSampleBuffer (audio, 0, 500);
        // Resetting the writer finishes and closes the WAV before the preset that names it is
        // written.
        writer.reset();
        (void) source.getChildFile ("Thump.preset")
            .replaceWithText ("<VELLMARK><float body_decay=\"300\"/><data><attack_file><file name=\""
                              + sample.getFullPathName() + "\"/></attack_file></data></VELLMARK>");
        return source;
    }

    ScopedTestFolder folder{ "pack-builder" };
    LookAndFeelVM lookAndFeel;
    // Declared after folder, so the source folder exists when the wizard is built.
    ThudmorPackCreationWizard builder{ makeSource (folder.get()) };
    juce::StringArray opened;
    juce::StringArray revealed;
    int closed = 0;
};
} // namespace

// Checks the wizard's layout and labels, the help link, text margins and the focus frame, then
// checks that Cancel calls onClose.
TEST (PackBuilderWindow, LaysOutItsFieldsAndProposesTheFolderName)
{
    BuilderFixture fixture;
    auto& builder = fixture.builder;

    // The proposed pack name is the source folder's name without its .preset extension.
    EXPECT_EQ (builder.getNameEditor().getText(), "Drums");
    // Fields span x 10 to 212, leaving 10 px on each side of the 222 px width. The 172 px
    // destination field and the 30 px edit button together fill the same 202 px.
    EXPECT_EQ (builder.getNameEditor().getBounds(), juce::Rectangle<int> (10, 170, 202, 16));
    EXPECT_EQ (builder.getArtistEditor().getBounds(), juce::Rectangle<int> (10, 226, 202, 16));
    EXPECT_EQ (builder.getInformationEditor().getBounds(), juce::Rectangle<int> (10, 282, 202, 160));
    EXPECT_EQ (builder.getDestinationEditor().getBounds(), juce::Rectangle<int> (10, 482, 172, 16));
    EXPECT_EQ (builder.getEditButton().getBounds(), juce::Rectangle<int> (182, 482, 30, 16));
    EXPECT_EQ (builder.getPictureHolder().getBounds(), juce::Rectangle<int> (10, 538, 100, 100));
    EXPECT_EQ (builder.getHelpLabel().getBounds(), juce::Rectangle<int> (10, 654, 202, 16));
    EXPECT_EQ (builder.getCancelButton().getBounds(), juce::Rectangle<int> (10, 690, 67, 20));
    // Create ends at 145 + 67 = 212, matching the right margin of the fields above.
    EXPECT_EQ (builder.getCreateButton().getBounds(), juce::Rectangle<int> (145, 690, 67, 20));
    EXPECT_TRUE (builder.getInformationEditor().isMultiLine());
    EXPECT_TRUE (builder.getDestinationEditor().isReadOnly());
    EXPECT_EQ (builder.getInformationEditor().getTextToShowWhenEmpty(), "Click to set text");
    // Each field's label sits right above it.
    const std::pair<juce::Component*, const char*> labelled[] = {
        { &builder.getNameEditor(), "Pack Name" },      { &builder.getInformationEditor(), "License and Information" },
        { &builder.getArtistEditor(), "Artist Name" },  { &builder.getDestinationEditor(), "Destination Folder" },
        { &builder.getPictureHolder(), "Image 100px" },
    };
    // Finds, among the wizard's direct children, the label attached to each field, and expects it
    // visible with its bottom touching the field's top.
    for (const auto& [field, title] : labelled)
    {
        const juce::Label* label = nullptr;
        for (auto* child : builder.getChildren())
            if (auto* candidate = dynamic_cast<juce::Label*> (child);
                candidate != nullptr && candidate->getAttachedComponent() == field)
                label = candidate;
        ASSERT_NE (label, nullptr) << title;
        EXPECT_EQ (label->getText(), title);
        EXPECT_EQ (label->getBottom(), field->getY()) << title;
        EXPECT_TRUE (label->isVisible()) << title;
    }

    // A click on the link, through the window as the system delivers it.
    builder.addToDesktop (0);
    builder.setVisible (true);
    const auto onLink = builder.getHelpLabel().getBounds().getCentre().toFloat();
    // Move, press and release on the link's centre make a click, delivered through the peer.
    for (const auto buttons :
         { juce::ModifierKeys(), juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), juce::ModifierKeys() })
        builder.getPeer()->handleMouseEvent (
            juce::MouseInputSource::InputSourceType::mouse, onLink, buttons, juce::MouseInputSource::defaultPressure,
            juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    builder.getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, { -100.0f, -100.0f }, {},
                                         juce::MouseInputSource::defaultPressure,
                                         juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    builder.removeFromDesktop();
    ASSERT_EQ (fixture.opened.size(), 1);
    EXPECT_TRUE (fixture.opened[0].startsWith ("file://")) << fixture.opened[0];
    // The click opens the local manual at its packs section through the recorded link action.
    EXPECT_TRUE (fixture.opened[0].endsWith ("/Manual/index.html#packs")) << fixture.opened[0];

    writeSnapshot (builder, "pack-builder-empty");
    builder.getPictureHolder().setImage (makePicture (100, 100));
    builder.getArtistEditor().setText ("Ann Artist");
    builder.getInformationEditor().setText ("Twelve rolling kicks, free for any music you make.");
    builder.getDestinationEditor().setText ("Drums Pack");
    writeSnapshot (builder, "pack-builder");

    // The one-line fields hold their text clear of their edges, and the field being typed in
    // has its frame drawn whole.
    for (auto* field : { &builder.getNameEditor(), &builder.getArtistEditor(), &builder.getDestinationEditor() })
    {
        // The bounds of all the text must stay at least 2 px clear of the field's top and bottom.
        const auto text = field->getTextBounds ({ 0, field->getTotalNumChars() }).getBounds();
        EXPECT_GE (text.getY(), 2) << field->getText();
        EXPECT_LE (text.getBottom(), field->getHeight() - 2) << field->getText();
    }
    builder.addToDesktop (0);
    builder.setVisible (true);
    auto& name = builder.getNameEditor();
    name.grabKeyboardFocus();
    // Focus can arrive only after the window is active, so the loop runs until the name field has
    // it.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return name.hasKeyboardFocus (true); }));
    const auto frame = writeSnapshot (name, "pack-builder-name-field-focused-x4", 4.0f);
    const auto w = frame.getWidth(), h = frame.getHeight();
    // At 4x scale, pixels just inside each edge midpoint are compared; equal colours mean the
    // focus frame is drawn the same on all four sides.
    const auto top = frame.getPixelAt (w / 2, 1), bottom = frame.getPixelAt (w / 2, h - 2);
    const auto left = frame.getPixelAt (1, h / 2), right = frame.getPixelAt (w - 2, h / 2);
    EXPECT_EQ (top, bottom) << top.toDisplayString (true) << " " << bottom.toDisplayString (true);
    EXPECT_EQ (left, right) << left.toDisplayString (true) << " " << right.toDisplayString (true);
    EXPECT_EQ (top, left);
    (void) writeSnapshot (builder, "pack-builder-typing");
    builder.removeFromDesktop();

    // JUCE's triggerClick posts the click, so the loop must run before onClose has been called.
    builder.getCancelButton().triggerClick();
    runMessageLoopFor (20);
    EXPECT_EQ (fixture.closed, 1);
}

// Checks that Create lists what is missing and stays open, that the edit button picks the
// destination, and that a full Create warns about the preset, builds the pack, reveals it and
// closes the wizard.
TEST (PackBuilderWindow, CreateChecksThenBuildsIntoTheChosenFolderAndRevealsIt)
{
    BuilderFixture fixture;
    auto& builder = fixture.builder;
    ScriptedQuestions questions;

    builder.create();
    ASSERT_EQ (questions.questions.size(), 1u);
    EXPECT_EQ (questions.questions[0].title, "Error");
    // With no destination and empty info text, both problems are reported in one error and the
    // wizard stays open.
    EXPECT_EQ (questions.questions[0].message, "Destination folder not selected or read-only\nInfo text too short\n");
    EXPECT_EQ (fixture.closed, 0);

    const auto destination = fixture.folder.get().getChildFile ("My Pack");
    // The queued file is the answer the next file chooser receives.
    questions.files.push_back (destination);
    builder.getEditButton().triggerClick();
    runMessageLoopFor (20);
    ASSERT_EQ (questions.questions.size(), 2u);
    EXPECT_EQ (questions.questions[1].kind, "chooseFile");
    EXPECT_EQ (questions.questions[1].title, "Name of Destination Folder to Create");
    EXPECT_EQ (builder.getDestination(), destination);
    EXPECT_EQ (builder.getDestinationEditor().getText(), "My Pack");

    builder.getInformationEditor().setText ("Free to use.");
    builder.getPictureHolder().setImage (makePicture (100, 100));
    builder.getCreateButton().triggerClick();
    runMessageLoopFor (20);

    // The source preset names only attack_file, so the expected warning is about attack2_file with
    // an empty file name. The preset is still included and the build goes on to Complete.
    ASSERT_EQ (questions.questions.size(), 4u);
    EXPECT_EQ (questions.questions[2].title, "Error");
    EXPECT_EQ (questions.questions[2].message, "Attack sample file () not found for preset file Thump. The preset will "
                                               "be included anyway but this pack may have a problem. attack2_file");
    EXPECT_EQ (questions.questions[3].title, "Complete");
    EXPECT_EQ (questions.questions[3].message, ThudmorPackCreationWizard::completeMessage);
    // The revealed folder is the presets subfolder of the chosen destination.
    EXPECT_EQ (fixture.revealed, juce::StringArray (destination.getChildFile ("presets").getFullPathName()));
    EXPECT_FALSE (builder.isVisible());
    EXPECT_EQ (fixture.closed, 1);
    // The pack file takes the proposed name Drums, the WAV is copied under attack_samples, and the
    // picture is saved as image.png.
    EXPECT_TRUE (destination.getChildFile ("Drums.thd").existsAsFile());
    EXPECT_TRUE (destination.getChildFile ("attack_samples/Kick.wav").existsAsFile());
    EXPECT_EQ (juce::ImageFileFormat::loadFrom (destination.getChildFile ("image.png")).getWidth(), 100);
}

// Checks that showOver adds a visible wizard covering the whole editor, and that Cancel removes it
// from the editor and deletes it.
TEST (PackBuilderWindow, ShownOverTheEditorItDeletesItselfWhenCancelled)
{
    const ScopedTestFolder folder ("pack-builder-shown");
    juce::Component editor;
    editor.setSize (222, 750);
    // A SafePointer turns null when the wizard is deleted, so the test can see the deletion
    // without holding a dangling pointer.
    juce::Component::SafePointer<ThudmorPackCreationWizard> builder (
        ThudmorPackCreationWizard::showOver (editor, BuilderFixture::makeSource (folder.get())));
    ASSERT_NE (builder.getComponent(), nullptr);
    EXPECT_EQ (builder->getBounds(), editor.getLocalBounds());
    EXPECT_TRUE (builder->isVisible());

    builder->getCancelButton().triggerClick();
    // The cancel click is handled on the message loop, so the loop runs before the pointer and the
    // child count are checked.
    runMessageLoopFor (20);
    EXPECT_EQ (builder.getComponent(), nullptr);
    EXPECT_EQ (editor.getNumChildComponents(), 0);
}
