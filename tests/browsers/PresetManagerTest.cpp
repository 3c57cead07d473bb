/*
 * Tests the main preset manager through PresetManagerRig, which combines a real processor, an
 * editor document whose recorder objects capture the messages sent, and temporary factory and user
 * preset folders. Each test writes presets whose body decay tells them apart; build gives each one
 * 100 times its position in the list. The test then opens the rig, shows the manager, and drives
 * it by selecting files, pressing keys and recorder buttons, and making menu picks. Results are
 * read from the processor's body decay, the last published name, the recorded notices and the
 * preset files on disk.
 */
#include "browsers/PresetManagerRig.h"
#include "params/StringArrayPrinter.h"
#include "presets/PresetFile.h"

namespace
{
// Types into a text editor one key at a time, as the keyboard does.
void type (juce::TextEditor& editor, const juce::String& text)
{
    // Each character goes to keyPressed as its own key press, so the editor handles it as typing
    // rather than as a text replacement.
    for (auto c : text)
        editor.keyPressed (juce::KeyPress (c, {}, c));
}

// A file that fails to read gives "(unreadable)" instead of an empty blurb, so a damaged file
// cannot pass a check that expects no description.
juce::String blurbIn (const juce::File& preset)
{
    PresetFile file;
    return file.read (preset.getFullPathName()) ? file.getBlurb() : juce::String ("(unreadable)");
}

// An opaque 120 by 80 picture in one colour; the old file is deleted first because
// FileOutputStream appends to an existing file, and the stream flushes when it goes out of scope.
juce::File writePicture (const juce::File& file, juce::Colour colour)
{
    juce::Image picture (juce::Image::ARGB, 120, 80, true);
    juce::Graphics (picture).fillAll (colour);
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (picture, stream);
    return file;
}
} // namespace

// Showing and hiding go through the "file" key, and every opening resets AUTO-LOAD to off.
TEST (PresetManager, ShowsAndHidesThroughItsKeyAndAlwaysOpensWithAutoLoadOff)
{
    PresetManagerRig rig;
    rig.open();
    auto& menu = rig.menu();
    EXPECT_FALSE (menu.isVisible()) << "starts hidden";
    EXPECT_EQ (menu.getTitle(), "Preset Manager");
    EXPECT_EQ (menu.getBounds(), juce::Rectangle<int> (5, 10, 210, 540));
    EXPECT_EQ (&menu.getCurrentBrowser(), &menu.getFactoryBrowser()) << "the factory view first";
    // While the manager is hidden, the user browser stays inactive until show() sends 1 on "file".
    EXPECT_FALSE (menu.getUserBrowser().isActive()) << "a hidden manager reads no folders";

    ASSERT_TRUE (rig.show());
    EXPECT_TRUE (menu.isVisible());
    EXPECT_TRUE (menu.getUserBrowser().isActive());

    auto& autoLoad = menu.getControlRow().getAutoLoadToggle();
    autoLoad.setToggleState (true, juce::sendNotificationSync);
    EXPECT_TRUE (menu.isAutoLoadOn());
    // A refresh carrying the value already shown leaves AUTO-LOAD on; only the hide and show below
    // reset it.
    rig.store().dispatch (PMsgFloat (PMsg::refresh, rig.store().getKeyIndex ("file"), 1.0f));
    EXPECT_TRUE (menu.isAutoLoadOn()) << "a refresh that matches what is shown changes nothing";

    // Sending 0 on "file" hides the manager and deactivates the user browser again.
    rig.store().sendMessageFromEditor (PMsgFloat (PMsg::change, rig.store().getKeyIndex ("file"), 0.0f));
    EXPECT_FALSE (menu.isVisible());
    EXPECT_FALSE (menu.getUserBrowser().isActive());
    ASSERT_TRUE (rig.show());
    EXPECT_FALSE (menu.isAutoLoadOn()) << "switched off at every opening";
    EXPECT_FALSE (autoLoad.getToggleState());

    // The close button hides it and tells the button that opened it.
    SyntheticMouse mouse;
    // The close button reports "Closed" to the "file" recorder through its offmessage bind in the
    // rig's document.
    mouse.click (menu.getCloseButton(), SyntheticMouse::centreOf (menu.getCloseButton()));
    EXPECT_FALSE (menu.isVisible());
    const auto& fileButton = rig.widgets->recorder ("file").received;
    ASSERT_FALSE (fileButton.empty());
    EXPECT_EQ (fileButton.back().text, "Closed");
    // Closing is not an action of the control row, so its last action stays none.
    EXPECT_EQ (menu.getControlRow().getLastAction(), PresetControlMenu::none);
}

// The user and factory buttons switch which browser is shown.
TEST (PresetManager, SwitchesBetweenTheFactoryAndTheUserTree)
{
    PresetManagerRig rig;
    PresetFolderRig::build (rig.folders.factoryRoot(), { "Factory One.preset" });
    PresetFolderRig::build (rig.folders.userRoot(), { "Mine.preset" });
    rig.open();
    ASSERT_TRUE (rig.show());
    auto& menu = rig.menu();
    auto& row = menu.getControlRow();
    SyntheticMouse mouse;

    mouse.click (row.getUserButton(), SyntheticMouse::centreOf (row.getUserButton()));
    EXPECT_EQ (&menu.getCurrentBrowser(), &menu.getUserBrowser());
    EXPECT_TRUE (menu.getUserBrowser().isVisible());
    EXPECT_FALSE (menu.getFactoryBrowser().isVisible());
    EXPECT_FALSE (row.getFactoryButton().getToggleState());
    EXPECT_EQ (row.getLastAction(), PresetControlMenu::userChosen);
    // Rows are shown without the ".preset" extension.
    EXPECT_EQ (shownRows (menu.getCurrentBrowser().getTree()), juce::StringArray ({ "Mine" }));

    mouse.click (row.getFactoryButton(), SyntheticMouse::centreOf (row.getFactoryButton()));
    EXPECT_EQ (&menu.getCurrentBrowser(), &menu.getFactoryBrowser());
    EXPECT_EQ (row.getLastAction(), PresetControlMenu::factoryChosen);
    EXPECT_EQ (shownRows (menu.getCurrentBrowser().getTree()), juce::StringArray ({ "Factory One" }));

    // A new user preset saved elsewhere appears once the manager is told to refresh.
    PresetFolderRig::writePreset (rig.folders.userRoot().getChildFile ("Saved.preset"), 300.0f);
    // The string "refresh" on the file key rereads the user tree, and waitForTree waits until that
    // read is done.
    rig.store().sendMessageFromEditor (PMsgString (PMsg::change, rig.store().getKeyIndex ("file"), "refresh"));
    ASSERT_TRUE (waitForTree (menu.getUserBrowser()));
    EXPECT_EQ (shownRows (menu.getUserBrowser().getTree()), juce::StringArray ({ "Mine", "Saved" }));
}

// Covers selecting versus loading, AUTO-LOAD, a damaged preset, folders, double clicks and an
// empty selection.
TEST (PresetManager, SelectingShowsAPresetAndLoadingPublishesItsName)
{
    PresetManagerRig rig;
    PresetFolderRig::build (rig.folders.factoryRoot(), { "Deep.preset", "Drums.preset/Punchy.preset" });
    PresetFolderRig::writePreset (rig.folders.factoryRoot().getChildFile ("Described.preset"), 700.0f,
                                  "A long warm tail");
    // This file is cut off in the middle of an attribute, so it cannot be parsed as a preset.
    rig.folders.factoryRoot().getChildFile ("Broken.preset").replaceWithText ("<VELLMARK><float body_decay=");
    rig.open();
    ASSERT_TRUE (rig.show());
    auto& menu = rig.menu();
    const auto before = rig.bodyDecay();

    rig.select (rig.folders.factoryRoot().getChildFile ("Described.preset"));
    EXPECT_EQ (menu.getNameDisplay().getText(), "Described");
    EXPECT_EQ (menu.getBlurbViewer().getEditor().getText(), "A long warm tail");
    EXPECT_TRUE (menu.getBlurbViewer().getEditor().isReadOnly()) << "a factory preset's text";
    // Selecting only shows the name and the read-only blurb; the processor keeps its sound until a
    // load.
    EXPECT_EQ (rig.bodyDecay(), before) << "selecting alone loads nothing";

    // The space bar loads the selection and is consumed.
    EXPECT_TRUE (menu.keyPressed (juce::KeyPress (' '), &menu.getCurrentBrowser().getTree()));
    // Described was written with body decay 700, which is why the load shows 700.
    EXPECT_EQ (rig.bodyDecay(), 700.0f);
    EXPECT_EQ (rig.lastPublishedName(), "Described");
    // Keys other than space are not consumed.
    EXPECT_FALSE (menu.keyPressed (juce::KeyPress ('x'), nullptr));

    // With AUTO-LOAD SELECTION, selecting loads.
    menu.getControlRow().getAutoLoadToggle().setToggleState (true, juce::sendNotificationSync);
    rig.select (rig.folders.factoryRoot().getChildFile ("Deep.preset"));
    // Deep is first in build's list, so its body decay is 100.
    EXPECT_EQ (rig.bodyDecay(), 100.0f);
    EXPECT_EQ (rig.lastPublishedName(), "Deep");

    // A damaged preset shows its name and why it cannot be used, and loading it says so.
    const auto broken = rig.folders.factoryRoot().getChildFile ("Broken.preset");
    rig.select (broken);
    EXPECT_EQ (menu.getNameDisplay().getText(), "Broken");
    EXPECT_TRUE (
        menu.getBlurbViewer().getEditor().getText().startsWith ("This preset cannot be read: Invalid preset file"));
    // The failed load leaves Deep's 100 in place and adds a notice that ends with the file's full
    // path.
    EXPECT_EQ (rig.bodyDecay(), 100.0f);
    ASSERT_FALSE (rig.notices().isEmpty());
    EXPECT_EQ (rig.notices().strings.getLast(),
               "Code 0PLCP: Error reading file Invalid preset file " + broken.getFullPathName());

    // A folder selected loads nothing; a double click on a preset loads it.
    menu.getControlRow().getAutoLoadToggle().setToggleState (false, juce::sendNotificationSync);
    const auto drums = rig.folders.factoryRoot().getChildFile ("Drums.preset");
    rig.select (drums);
    const auto noticesBefore = rig.notices().size();
    // Loading with a folder selected adds no notice, clears the name display and makes that folder
    // the current one.
    menu.loadSelectedPreset();
    EXPECT_EQ (rig.notices().size(), noticesBefore);
    EXPECT_EQ (menu.getNameDisplay().getText(), "");
    EXPECT_EQ (menu.getCurrentFolder(), drums);
    rig.select (rig.folders.factoryRoot().getChildFile ("Drums.preset/Punchy.preset"));
    menu.fileDoubleClicked (rig.folders.factoryRoot().getChildFile ("Drums.preset/Punchy.preset"));
    // Punchy is second in build's list, so the double click gives 200.
    EXPECT_EQ (rig.bodyDecay(), 200.0f);

    menu.getCurrentBrowser().getTree().deselectAllFiles();
    menu.loadSelectedPreset();
    // With nothing selected, loading reports this notice, trailing space included.
    EXPECT_EQ (rig.notices().strings.getLast(), "No file selected. ");
}

// NEXT and PREV step from the preset the stores loaded last; every row starts from the
// first preset, loaded as the given store would.
TEST (PresetManager, NextAndPreviousWalkTheTreeOfTheStoreThatLoadedLast)
{
    // build gives a=100, d1=200, d2=300, d3=400 and k1=600; "Empty.preset/" takes position 5
    // without a preset, and d2 is overwritten below so that it cannot be read.
    const juce::StringArray library{
        "a.preset",      "Drums.preset/d1.preset", "Drums.preset/d2 Broken.preset", "Drums.preset/d3.preset",
        "Empty.preset/", "Kicks.preset/k1.preset"
    };
    PresetManagerRig rig;
    PresetFolderRig::build (rig.folders.userRoot(), library);
    PresetFolderRig::build (rig.folders.factoryRoot(), { "Default.preset", "Hard.preset/h1.preset" });
    rig.folders.userRoot().getChildFile ("Drums.preset/d2 Broken.preset").replaceWithText ("not a preset");
    rig.open();
    auto& user = rig.processor().getPresetStore ("main", false);

    // Loading "a" through the user store makes that store the one NEXT and PREV step from.
    ASSERT_TRUE (user.load (rig.folders.userRoot().getChildFile ("a.preset").getFullPathName()));
    struct Step
    {
        const char* button;
        float decay;      // the body decay afterwards
        const char* name; // published
        bool failed = false;
    };
    // The second NEXT fails on d2 and stays on d1 at 200, while the third goes on to d3 at 400, so
    // the failed step still moved the position; on the way back PREV fails on d2 once more.
    const Step steps[] = {
        { "next", 200.0f, "d1" }, { "next", 200.0f, "d1", true }, // d2 Broken: says so and stays
        { "next", 400.0f, "d3" },                                 // then goes on past it
        { "next", 600.0f, "k1" },                                 // the empty folder is passed over
        { "next", 600.0f, "k1" },                                 // the last: nothing more, the name again
        { "prev", 400.0f, "d3" }, { "prev", 400.0f, "d3", true }, { "prev", 200.0f, "d1" },
        { "prev", 100.0f, "a" },  { "prev", 100.0f, "a" },
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.button) + " to " + step.name);
        // The counts are taken before each press, so every step is checked for exactly one new
        // notice or exactly one new published name.
        const auto notices = rig.notices().size();
        const auto published = rig.published().size();
        rig.press (step.button);
        EXPECT_EQ (rig.bodyDecay(), step.decay);
        if (step.failed)
        {
            EXPECT_EQ (rig.notices().size(), notices + 1);
            EXPECT_TRUE (rig.notices().strings.getLast().startsWith ("Error reading file Invalid preset file"));
            EXPECT_EQ (rig.published().size(), published) << "nothing is published for a failed step";
        }
        else
        {
            EXPECT_EQ (rig.notices().size(), notices);
            EXPECT_EQ (rig.lastPublishedName(), step.name);
            EXPECT_EQ (rig.published().size(), published + 1);
        }
    }

    // A refresh of the buttons (as the editor's poll would send) steps nowhere.
    rig.store().dispatch (PMsgFloat (PMsg::refresh, rig.store().getKeyIndex ("next"), 1.0f));
    EXPECT_EQ (rig.bodyDecay(), 100.0f);

    // A factory preset loaded through the user's store, as the drop-down loads it: NEXT goes
    // round the factory library.
    ASSERT_TRUE (user.load (rig.folders.factoryRoot().getChildFile ("Hard.preset/h1.preset").getFullPathName()));
    rig.press ("next");
    EXPECT_EQ (rig.lastPublishedName(), "Default");
    rig.press ("prev");
    EXPECT_EQ (rig.lastPublishedName(), "h1");

    // Loaded through the factory's own store, the factory library ends.
    auto& factory = rig.processor().getPresetStore ("main", true);
    // Loaded through the factory store, NEXT from the last preset stays on h1.
    ASSERT_TRUE (factory.load (rig.folders.factoryRoot().getChildFile ("Hard.preset/h1.preset").getFullPathName()));
    rig.press ("next");
    EXPECT_EQ (juce::File (factory.getCurrentFile()).getFileName(), "h1.preset");
}

// A typed description is saved only after a pause, a pending one is saved when another preset is
// shown, and factory descriptions cannot be edited.
TEST (PresetManager, TypedDescriptionsAreSavedAfterAPauseAndFactoryOnesAreReadOnly)
{
    PresetManagerRig rig;
    const auto mine = PresetFolderRig::writePreset (rig.folders.userRoot().getChildFile ("Mine.preset"), 300.0f, "Old");
    const auto other = PresetFolderRig::writePreset (rig.folders.userRoot().getChildFile ("Other.preset"), 400.0f);
    const auto factory = PresetFolderRig::writePreset (rig.folders.factoryRoot().getChildFile ("Shipped.preset"),
                                                       500.0f, "Shipped text");
    rig.open();
    ASSERT_TRUE (rig.show());
    auto& menu = rig.menu();
    auto& viewer = menu.getBlurbViewer();
    auto& editor = viewer.getEditor();

    rig.select (factory);
    const auto shippedText = factory.loadFileAsString();
    // The factory editor is read-only, so typing leaves the text as it was and nothing is pending;
    // a forced timer tick writes nothing.
    type (editor, " changed");
    runMessageLoopFor (30);
    EXPECT_EQ (editor.getText(), "Shipped text") << "read-only";
    EXPECT_FALSE (viewer.hasPendingText());
    viewer.timerCallback();
    EXPECT_EQ (factory.loadFileAsString(), shippedText) << "showing never rewrites a preset";

    menu.showFactory (false);
    rig.select (mine);
    ASSERT_FALSE (editor.isReadOnly());
    const auto before = mine.loadFileAsString();
    editor.moveCaretToEnd();
    type (editor, " and new");
    runMessageLoopUntil ([&] { return viewer.hasPendingText(); });
    // Each 40 ms pause is shorter than saveDelayMs, so the file is unchanged and the timer is
    // still waiting.
    runMessageLoopFor (40);
    type (editor, "!");
    runMessageLoopFor (40);
    EXPECT_EQ (mine.loadFileAsString(), before) << "nothing is written while typing";
    EXPECT_EQ (viewer.getTimerInterval(), PresetBlurbViewer::saveDelayMs);
    EXPECT_TRUE (viewer.isTimerRunning());
    viewer.timerCallback(); // the 720 ms after the last keystroke
    // The typed text is appended to the old blurb "Old" because the caret was moved to the end.
    EXPECT_EQ (blurbIn (mine), "Old and new!");
    EXPECT_FALSE (viewer.isTimerRunning());

    // Text that is still waiting goes into its own preset when another one is shown.
    type (editor, "?");
    // Selecting another preset writes the pending "?" into Mine at once, and Other's empty blurb
    // is left alone.
    rig.select (other);
    EXPECT_EQ (blurbIn (mine), "Old and new!?");
    EXPECT_EQ (blurbIn (other), "");

    // The save reads the file afresh: settings written meanwhile stay.
    PresetFolderRig::writePreset (other, 450.0f, "");
    type (editor, "Fresh");
    viewer.timerCallback();
    PresetFile saved;
    ASSERT_TRUE (saved.read (other.getFullPathName()));
    EXPECT_EQ (saved.getBlurb(), "Fresh");
    EXPECT_EQ (saved.getXml().getChildByName ("float")->getStringAttribute ("body_decay"), "450");
}

// A single picture dropped on a user preset's frame becomes its stored picture.
TEST (PresetManager, APictureDroppedOnTheFrameBecomesThePresetsPicture)
{
    PresetManagerRig rig;
    const auto mine = PresetFolderRig::writePreset (rig.folders.userRoot().getChildFile ("Mine.preset"), 300.0f);
    const auto shipped =
        PresetFolderRig::writePreset (rig.folders.factoryRoot().getChildFile ("Shipped.preset"), 500.0f);
    const ScopedTestFolder desktop ("pictures");
    const auto png = writePicture (desktop.get().getChildFile ("Red.PNG"), juce::Colours::red).getFullPathName();
    const auto other = writePicture (desktop.get().getChildFile ("Blue.png"), juce::Colours::blue).getFullPathName();
    const auto notPicture = desktop.get().getChildFile ("notes.txt");
    notPicture.replaceWithText ("x");
    rig.open();
    ASSERT_TRUE (rig.show());
    auto& menu = rig.menu();
    auto& picture = menu.getPicture();

    rig.select (shipped);
    // A factory preset's frame accepts no drop.
    EXPECT_FALSE (picture.isInterestedInFileDrag ({ png })) << "a factory preset";

    menu.showFactory (false);
    rig.select (mine);
    EXPECT_TRUE (picture.isInterestedInFileDrag ({ png }));
    // Exactly one picture file is accepted; "Red.PNG" passes with an upper-case extension, while
    // two files or a text file are refused.
    EXPECT_FALSE (picture.isInterestedInFileDrag ({ png, other })) << "two pictures";
    EXPECT_FALSE (picture.isInterestedInFileDrag ({ notPicture.getFullPathName() }));

    picture.fileDragEnter ({ png }, 10, 10);
    EXPECT_TRUE (picture.isDragHovering());
    picture.filesDropped ({ png }, 10, 10);
    EXPECT_FALSE (picture.isDragHovering());
    ASSERT_TRUE (picture.getShownImage().isValid());
    // The shown picture is 50 wide, and the stored one is PresetFile::imageSize wide.
    EXPECT_EQ (picture.getShownImage().getWidth(), 50);
    EXPECT_EQ (picture.getShownImage().getPixelAt (25, 25), juce::Colours::red);

    PresetFile saved;
    ASSERT_TRUE (saved.read (mine.getFullPathName()));
    ASSERT_TRUE (saved.getImage().isValid());
    EXPECT_EQ (saved.getImage().getWidth(), PresetFile::imageSize);
    // Saving the picture keeps the preset's settings, shown by its body decay still being 300.
    EXPECT_EQ (saved.getXml().getChildByName ("float")->getStringAttribute ("body_decay"), "300");

    // A file that is not a picture after all changes nothing.
    const auto fake = desktop.get().getChildFile ("fake.png");
    // The name looks like a picture but the content cannot be decoded, so the red picture stays
    // shown.
    fake.replaceWithText ("not a picture");
    picture.filesDropped ({ fake.getFullPathName() }, 10, 10);
    EXPECT_EQ (picture.getShownImage().getPixelAt (25, 25), juce::Colours::red);
}

// "Overwrite with Current" keeps what describes the preset and takes the current settings.
TEST (PresetManager, OverwriteWithCurrentKeepsTheDescriptionAndPicture)
{
    PresetManagerRig rig;
    const auto mine =
        PresetFolderRig::writePreset (rig.folders.userRoot().getChildFile ("Mine.preset"), 300.0f, "Keep me");
    {
        PresetFile file;
        ASSERT_TRUE (file.read (mine.getFullPathName()));
        // A green picture is stored before the manager opens, so the test can check that the
        // overwrite keeps it.
        juce::Image picture (juce::Image::RGB, 100, 100, true);
        juce::Graphics (picture).fillAll (juce::Colours::green);
        ASSERT_TRUE (file.setImage (picture));
        ASSERT_TRUE (file.write (mine.getFullPathName()));
    }
    rig.open();
    ASSERT_TRUE (rig.show());
    auto& menu = rig.menu();
    menu.showFactory (false);
    rig.select (mine);

    auto& parameters = rig.processor().getParameterStore();
    parameters.setValue (parameters.getParameterNumber ("body_decay"), 1234.0f);
    ScriptedQuestions questions;
    // Answer 1 is taken as Cancel, which the unchanged 300 shows; answer 0 below confirms.
    questions.answers = { 1 };
    menu.getUserBrowser().getTree().handleMenuPick (VmfDragFileTreeComp::overwriteItem, mine);
    EXPECT_EQ (questions.questions.back().title, "Overwrite");
    EXPECT_EQ (questions.questions.back().message, "Overwrite this preset with the current patch?");
    EXPECT_TRUE (blurbIn (mine) == "Keep me");
    PresetFile unchanged;
    ASSERT_TRUE (unchanged.read (mine.getFullPathName()));
    EXPECT_EQ (unchanged.getXml().getChildByName ("float")->getStringAttribute ("body_decay"), "300") << "Cancel";

    questions.answers = { 0 };
    menu.getUserBrowser().getTree().handleMenuPick (VmfDragFileTreeComp::overwriteItem, mine);
    PresetFile saved;
    ASSERT_TRUE (saved.read (mine.getFullPathName()));
    EXPECT_EQ (saved.getXml().getChildByName ("float")->getStringAttribute ("body_decay"), "1234");
    EXPECT_EQ (saved.getBlurb(), "Keep me");
    ASSERT_TRUE (saved.getImage().isValid());
    EXPECT_EQ (saved.getImage().getPixelAt (50, 50), juce::Colours::green);
    // The blurb viewer reads the overwritten file again and still shows the kept description.
    EXPECT_EQ (menu.getBlurbViewer().getEditor().getText(), "Keep me") << "the shown preset is read again";

    // Switching presets afterwards must not write the old settings back.
    PresetFolderRig::writePreset (rig.folders.userRoot().getChildFile ("Other.preset"), 10.0f);
    // Other was written after the tree was read, so the user browser must be refreshed before
    // Other can be selected.
    menu.refreshUserBrowser();
    ASSERT_TRUE (waitForTree (menu.getUserBrowser()));
    rig.select (rig.folders.userRoot().getChildFile ("Other.preset"));
    PresetFile after;
    ASSERT_TRUE (after.read (mine.getFullPathName()));
    // Switching presets did not write the state from before the overwrite back into Mine.
    EXPECT_EQ (after.getXml().getChildByName ("float")->getStringAttribute ("body_decay"), "1234");

    // A name that presets may not have is refused by the store and reported.
    const auto odd = PresetFolderRig::writePreset (rig.folders.userRoot().getChildFile ("Odd.name.preset"), 20.0f);
    questions.answers = { 0 };
    menu.getUserBrowser().getTree().handleMenuPick (VmfDragFileTreeComp::overwriteItem, odd);
    EXPECT_EQ (questions.questions.back().title, "Error");
    EXPECT_TRUE (questions.questions.back().message.startsWith ("Save failed Invalid characters in preset name"));
}

// A step changes the processor's parameters behind the host's back; the host is told of each
// parameter that changed, as one edit, and of nothing else.
TEST (PresetManager, ALoadTellsTheHostOfTheParametersItChanged)
{
    // Records each host notification as text, so the whole sequence can be compared in a single
    // check.
    class HostRecorder final : public juce::AudioProcessorListener
    {
    public:
        void audioProcessorParameterChanged (juce::AudioProcessor*, int slot, float value) override
        {
            events.add ("value " + juce::String (slot) + " " + juce::String (value, 4));
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
        void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int slot) override
        {
            events.add ("begin " + juce::String (slot));
        }
        void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int slot) override
        {
            events.add ("end " + juce::String (slot));
        }
        juce::StringArray events;
    };

    PresetManagerRig rig;
    PresetFolderRig::build (rig.folders.userRoot(), { "a.preset", "b.preset" });
    rig.open();
    auto& processor = rig.processor();
    ASSERT_TRUE (processor.getPresetStore ("main", false)
                     .load (rig.folders.userRoot().getChildFile ("a.preset").getFullPathName()));
    const auto slot = processor.getParameterStore().getSlotOfParameter (
        processor.getParameterStore().getParameterNumber ("body_decay"));
    ASSERT_GE (slot, 0);

    HostRecorder host;
    processor.addListener (&host);
    rig.press ("next");
    EXPECT_EQ (rig.bodyDecay(), 200.0f);
    const auto now = processor.getParameters()[slot]->getValue();
    // a and b differ only in body decay, so the host must get exactly one begin, value and end for
    // that slot, with the normalised value it now holds.
    const juce::StringArray expected{ "begin " + juce::String (slot),
                                      "value " + juce::String (slot) + " " + juce::String (now, 4),
                                      "end " + juce::String (slot) };
    EXPECT_EQ (host.events, expected);

    host.events.clear();
    rig.press ("next"); // the last preset: nothing loads
    // Nothing loaded, so the host hears nothing, not even an empty gesture.
    EXPECT_TRUE (host.events.isEmpty());
    processor.removeListener (&host);
}
