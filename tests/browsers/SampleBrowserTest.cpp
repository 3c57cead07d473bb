/*
 * Tests the sample browser of one layer. It covers the folder listing, stepping with PREV and
 * NEXT, choosing a file with LOAD, drag and drop, refusing files that are not audio, following
 * restored samples, layout and drawing, and its behaviour inside the full editor. The fixture
 * builds a WidgetTestRig from the XML document, which holds the browser, a display bound to the
 * browser's key and an error dialog; each of these records the messages it receives. Samples are
 * written into a scoped temporary folder. restore sends a refresh message as a preset or the host
 * would, while sentSamples, previews and notices count what reached the display and the error
 * dialog. PREV and NEXT select asynchronously, so those tests run the message loop before they
 * check.
 */
#include "browsers/XmlEasyFileBrowser.h"
#include "common/GuiTestSupport.h"
#include "common/LogCapture.h"
#include "common/TestEnvironment.h"
#include "editor/VellmarkKick7702AudioProcessorEditor.h"
#include "editor/WindowSizes.h"
#include "engine/TestWavFiles.h"
#include "support/ChooserFolders.h"
#include "support/Folders.h"
#include "xmlgui/Thumbnail.h"
#include "xmlgui/WidgetTestRig.h"
#include "xmlgui/XmlThumbnail.h"

#include <unistd.h>

namespace
{
// One attack layer's container with its browser, and a display bound to the browser's key
// as the waveform display is.
const char* const document = R"(
<root>
  <object name="errordialog" gui="rec"/>
  <container name="attack" gui="rec">
    <location x="10" y="10"/>
    <size width="200" height="158"/>
    <object name="FILEBROWSER" tag="file" gui="filebrowser">
      <location x="10" y="104"/>
      <size width="180" height="46"/>
    </object>
  </container>
  <object name="display" gui="rec">
    <bind name="show_attack_preview" src="attack_file"/>
  </object>
</root>)";

// Members are built in declaration order: browser looks itself up in rig, so it must be declared
// after rig. The questions member scripts the answers to any file chooser the browser opens.
class SampleBrowser : public testing::Test
{
protected:
    juce::File wav (const juce::String& name, int frames = 800)
    {
        // A mono, 16-bit, 44.1 kHz sine at 440 Hz, 800 frames by default, so the file reads as
        // real audio.
        return testwav::writeWav (folder.get().getChildFile (name), 44100.0, 1, frames, 16,
                                  [] (int, int i) { return testwav::sine (i, 440.0, 44100.0); });
    }

    juce::File aiff (const juce::String& name)
    {
        const auto file = folder.get().getChildFile (name);
        juce::AiffAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (file.createOutputStream().release(), 44100.0, 1, 16, {}, 0));
        const auto audio = testwav::makeAudio (1, 500, [] (int, int i) { return testwav::sine (i, 220.0, 44100.0); });
        writer->writeFromAudioSampleBuffer (audio, 0, 500);
        return file;
    }

    juce::File textFile (const juce::String& name, const juce::String& content = "not audio")
    {
        const auto file = folder.get().getChildFile (name);
        // The file has the given name but text content, so only its extension can make it look
        // like audio. Passing empty content leaves a zero-byte file.
        file.replaceWithText (content);
        return file;
    }

    // A preset or the host restoring the layer's sample.
    void restore (const juce::String& path, const juce::String& backup = {})
    {
        juce::XmlElement entry ("attack_file");
        auto* file = entry.createNewChildElement ("file");
        file->setAttribute ("name", path);
        // backup_name is written only when one is given, so rows without a backup send a bare
        // name.
        if (backup.isNotEmpty())
            file->setAttribute ("backup_name", backup);
        // The refresh is addressed to the browser's own key index, as a preset load or host
        // restore would address it.
        browser.handleMessage (PMsgXmlElement (PMsg::refresh, browser.getKeyIndex(), &entry));
    }

    juce::StringArray listed()
    {
        juce::StringArray items;
        for (int i = 0; i < browser.getList().getNumItems(); ++i)
            items.add (browser.getList().getItemText (i));
        return items;
    }

    juce::String shown() { return browser.getList().getText(); }

    // How many samples the browser sent: the display receives each one.
    int sentSamples()
    {
        int count = 0;
        for (const auto& m : rig.recorder ("display").received)
            count += m.xmlTag == "attack_file" ? 1 : 0;
        return count;
    }

    int previews()
    {
        int count = 0;
        // A preview request carries XmlEasyFileBrowser::previewMessage as its text, which keeps it
        // apart from the samples sent.
        for (const auto& m : rig.recorder ("display").received)
            count += m.text == XmlEasyFileBrowser::previewMessage ? 1 : 0;
        return count;
    }

    juce::StringArray notices()
    {
        juce::StringArray texts;
        for (const auto& m : rig.recorder ("errordialog").received)
            texts.add (m.text);
        return texts;
    }

    // The layer's sample as the processor holds it: the path and whether audio came along.
    juce::String processorPath()
    {
        const auto entry = rig.processor.getParameterStore().getNonParameterDataCopy ("attack_file");
        if (entry == nullptr || entry->getChildByName ("file") == nullptr)
            return "<none>";
        return entry->getChildByName ("file")->getStringAttribute ("name");
    }

    bool processorHasAudio()
    {
        const auto entry = rig.processor.getParameterStore().getNonParameterDataCopy ("attack_file");
        // More than 100 characters of text in the data child is taken to mean encoded audio came
        // along, not an empty or stub element.
        return entry != nullptr && entry->getChildByName ("data") != nullptr
               && entry->getChildByName ("data")->getAllSubText().length() > 100;
    }

    void click (juce::Button& button) { mouse.click (button, SyntheticMouse::centreOf (button)); }

    // PREV and NEXT select asynchronously, as the list reports its changes.
    bool waitForSamples (int count)
    {
        // Gives up after 3000 ms and returns false, so the test fails rather than hangs.
        return runMessageLoopUntil ([&] { return sentSamples() >= count; }, 3000);
    }

    ScopedTestFolder folder{ "samples" };
    WidgetTestRig rig{ document };
    XmlEasyFileBrowser& browser = rig.get<XmlEasyFileBrowser> ("attack_file");
    ScriptedQuestions questions;
    SyntheticMouse mouse;
};
} // namespace

TEST_F (SampleBrowser, ListsOnlyTheExactCaseAudioExtensionsInPathOrderAndSelectsTheSample)
{
    for (const auto* name :
         { "b.aif", "a.wav", "c.MP3", "d.txt", "KICK.WAV", "e.flac", "F.ogg", "g.mp3", "h.aiff", "i.Wav", "j.wav.txt" })
        textFile (name);
    // A folder whose name ends in .wav must not be listed.
    folder.get().getChildFile ("folder.wav").createDirectory();

    restore (folder.get().getChildFile ("b.aif").getFullPathName());

    // Only the exact lower-case extensions wav, aif, aiff, flac, ogg and mp3 are listed. The order
    // ignores case, since F.ogg falls between e.flac and g.mp3. c.MP3, KICK.WAV, i.Wav, d.txt and
    // j.wav.txt are left out.
    EXPECT_EQ (listed(), juce::StringArray ({ "a.wav", "b.aif", "e.flac", "F.ogg", "g.mp3", "h.aiff" }));
    EXPECT_EQ (shown(), "b.aif");
    // b.aif is the second item, so its identifier is 2.
    EXPECT_EQ (browser.getList().getSelectedId(), 2) << "identifiers count from 1 in list order";
    EXPECT_EQ (browser.getCurrentFolder(), folder.get().getFullPathName());
    EXPECT_EQ (sentSamples(), 0) << "a restored sample is only shown";

    // A sample whose extension is not listed leaves the list without a selection.
    restore (folder.get().getChildFile ("KICK.WAV").getFullPathName());
    // KICK.WAV is not in the list: the list keeps its six items, selects nothing and shows the
    // placeholder text.
    EXPECT_EQ (listed().size(), 6);
    EXPECT_EQ (browser.getList().getSelectedItemIndex(), -1);
    EXPECT_EQ (shown(), "");
    EXPECT_EQ (browser.getList().getTextWhenNothingSelected(), "Drag a file or use open");
}

TEST_F (SampleBrowser, PrevAndNextStepThroughTheFolderWithoutWrapping)
{
    // The numbered prefixes fix the list order to first, second, third.
    const auto first = wav ("01 a.wav"), second = wav ("02 b.wav"), third = wav ("03 c.wav");
    restore (first.getFullPathName());

    struct Step
    {
        const char* button;
        juce::File expectedShown;
        bool loads;
    };
    const Step steps[]{
        { "PREV", first, false },                                                    // the first item: nothing changes
        { "NEXT", second, true }, { "NEXT", third, true }, { "NEXT", third, false }, // the last item: nothing changes
        { "PREV", second, true },
    };

    int loads = 0, previewCount = 0;
    for (const auto& step : steps)
    {
        SCOPED_TRACE (juce::String (step.button) + " to " + step.expectedShown.getFileName());
        click (juce::String (step.button) == "NEXT" ? browser.getNextButton() : browser.getPrevButton());
        // The display is asked for a preview on every press, including those at either end where
        // nothing changes.
        EXPECT_EQ (previews(), ++previewCount) << "every press asks the display for the sample";
        if (step.loads)
        {
            // loads counts the samples sent so far, so each loading step waits for exactly one
            // more.
            ASSERT_TRUE (waitForSamples (++loads));
            EXPECT_EQ (processorPath(), step.expectedShown.getFullPathName());
            EXPECT_TRUE (processorHasAudio());
        }
        else
        {
            // Gives any asynchronous selection time to arrive before checking that none was sent.
            runMessageLoopFor (100);
            EXPECT_EQ (sentSamples(), loads);
        }
        EXPECT_EQ (shown(), step.expectedShown.getFileName());
    }
    EXPECT_TRUE (notices().isEmpty()) << notices().joinIntoString ("\n");
}

TEST_F (SampleBrowser, WithNothingSelectedPrevChangesNothingAndNextTakesTheFirstFile)
{
    wav ("a.wav");
    wav ("b.wav");
    textFile ("UPPER.WAV");
    // UPPER.WAV is not listed, so restoring it leaves the list with no selection.
    restore (folder.get().getChildFile ("UPPER.WAV").getFullPathName());
    ASSERT_EQ (browser.getList().getSelectedItemIndex(), -1);

    click (browser.getPrevButton());
    runMessageLoopFor (100);
    EXPECT_EQ (browser.getList().getSelectedItemIndex(), -1);
    EXPECT_EQ (sentSamples(), 0);

    click (browser.getNextButton());
    ASSERT_TRUE (waitForSamples (1));
    EXPECT_EQ (shown(), "a.wav");
    // Both presses asked for a preview, even the PREV that changed nothing.
    EXPECT_EQ (previews(), 2);
}

TEST_F (SampleBrowser, LoadSampleAsksForAFileAndOpensNextTimeWhereTheLastOneCameFrom)
{
    // Clears the remembered chooser folders so the first chooser opens in the home folder. It is
    // called again at the end so later tests start the same way.
    ChooserFolders::forgetAll();
    const auto picked = wav ("picked.wav");
    wav ("other.wav");
    // The first chooser answers with picked.wav. The second returns no file, as a cancel does.
    questions.files = { picked, std::nullopt };

    click (browser.getLoadButton());
    ASSERT_EQ (questions.questions.size(), 1u);
    EXPECT_EQ (questions.questions[0].kind, "chooseFile");
    EXPECT_EQ (questions.questions[0].title, "Select a file");
    // The chooser's pattern names only WAV and AIFF, not all the extensions the list shows.
    EXPECT_EQ (questions.questions[0].message, "*.wav;*.aif;*.aiff");
    EXPECT_EQ (questions.questions[0].location, juce::File::getSpecialLocation (juce::File::userHomeDirectory));

    EXPECT_EQ (processorPath(), picked.getFullPathName());
    EXPECT_TRUE (processorHasAudio());
    // Loading a file lists its folder and selects it there.
    EXPECT_EQ (listed(), juce::StringArray ({ "other.wav", "picked.wav" }));
    EXPECT_EQ (shown(), "picked.wav");
    EXPECT_EQ (previews(), 1);

    // Cancelling the second chooser changes nothing.
    click (browser.getLoadButton());
    ASSERT_EQ (questions.questions.size(), 2u);
    // The second chooser opens in the folder the first file came from.
    EXPECT_EQ (questions.questions[1].location, folder.get());
    EXPECT_EQ (sentSamples(), 1);
    EXPECT_EQ (previews(), 1);
    EXPECT_EQ (shown(), "picked.wav");

    // The folder is kept for the session: the browser of an editor opened later starts there.
    {
        // A separate rig stands for an editor opened later: its chooser starts in the same
        // remembered folder.
        WidgetTestRig later{ document };
        auto& laterBrowser = later.get<XmlEasyFileBrowser> ("attack_file");
        click (laterBrowser.getLoadButton());
        ASSERT_EQ (questions.questions.size(), 3u);
        EXPECT_EQ (questions.questions[2].location, folder.get());
    }
    ChooserFolders::forgetAll();
}

TEST_F (SampleBrowser, TakesOneDroppedWavOrAiffInAnyCase)
{
    // An AIFF with an upper-case extension, used to show that drops ignore the extension's case.
    const auto dropped = aiff ("Loud.AIFF");
    struct Row
    {
        juce::StringArray files;
        bool interested;
    };
    // x.Wav and x.aif are never created, so interest rests on the extension alone. mp3 and flac
    // are refused although the list shows them. A second file or an empty list is refused too.
    const Row rows[]{
        { { dropped.getFullPathName() }, true },
        { { folder.get().getChildFile ("x.Wav").getFullPathName() }, true },
        { { folder.get().getChildFile ("x.aif").getFullPathName() }, true },
        { { folder.get().getChildFile ("x.mp3").getFullPathName() }, false },
        { { folder.get().getChildFile ("x.flac").getFullPathName() }, false },
        { { folder.get().getChildFile ("x.txt").getFullPathName(), dropped.getFullPathName() }, false },
        { {}, false },
    };
    for (const auto& row : rows)
        EXPECT_EQ (browser.isInterestedInFileDrag (row.files), row.interested) << row.files.joinIntoString (", ");

    // Entering and leaving the drag switches the hover state that draws the drop outline.
    browser.fileDragEnter ({ dropped.getFullPathName() }, 5, 5);
    EXPECT_TRUE (browser.isDragHovering());
    browser.fileDragExit ({ dropped.getFullPathName() });
    EXPECT_FALSE (browser.isDragHovering());

    // Two files at once are ignored, even when the first is audio.
    browser.filesDropped ({ dropped.getFullPathName(), wav ("second.wav").getFullPathName() }, 5, 5);
    EXPECT_EQ (sentSamples(), 0);

    browser.filesDropped ({ dropped.getFullPathName() }, 5, 5);
    // The single dropped file is sent to the processor together with its audio.
    EXPECT_EQ (processorPath(), dropped.getFullPathName());
    EXPECT_TRUE (processorHasAudio());
    // The list names only exact-case extensions, so the sample plays without being selected.
    EXPECT_EQ (browser.getCurrentPath(), dropped.getFullPathName());
    // Loud.AIFF is not in the list, so nothing is selected even though it is the current path.
    EXPECT_EQ (browser.getList().getSelectedItemIndex(), -1);
    EXPECT_EQ (previews(), 0) << "a drop does not ask the display for the sample";
}

TEST_F (SampleBrowser, RefusesFilesThatAreNotAudioAndKeepsThePreviousSample)
{
    const auto good = wav ("good.wav");
    browser.filesDropped ({ good.getFullPathName() }, 5, 5);
    ASSERT_EQ (processorPath(), good.getFullPathName());
    // The whole entry is kept as text, so any later change to it shows up in the comparison.
    const auto goodEntry = rig.processor.getParameterStore().getNonParameterDataCopy ("attack_file")->toString();

    const auto unreadable = wav ("locked.wav");
    unreadable.setReadOnly (true);
    ::chmod (unreadable.getFullPathName().toRawUTF8(), 0);
    const bool canTestPermissions = ::geteuid() != 0;

    struct Row
    {
        juce::String what;
        juce::File file;
        juce::String notice;
    };
    // folder.wav is only named here. It is created just below, before any row is tried.
    const Row rows[]{
        { "text named .wav", textFile ("text.wav"), XmlEasyFileBrowser::unreadableText },
        { "empty file", textFile ("empty.wav", {}), XmlEasyFileBrowser::unreadableText },
        { "truncated header", textFile ("short.aif", "FORM"), XmlEasyFileBrowser::unreadableText },
        { "missing file", folder.get().getChildFile ("gone.wav"), XmlEasyFileBrowser::notAFileText },
        { "folder", folder.get().getChildFile ("folder.wav"), XmlEasyFileBrowser::notAFileText },
        { "unreadable", unreadable, XmlEasyFileBrowser::unreadableText },
    };
    folder.get().getChildFile ("folder.wav").createDirectory();

    for (const auto& row : rows)
    {
        if (row.what == "unreadable" && ! canTestPermissions)
            continue;
        // Each bad file is tried both by dropping it and through the LOAD chooser.
        for (const auto* how : { "dropped", "chosen" })
        {
            SCOPED_TRACE (row.what + ", " + how);
            // Clearing the dialog's recorder lets each attempt be checked for exactly one notice.
            rig.recorder ("errordialog").received.clear();
            if (juce::String (how) == "dropped")
            {
                browser.filesDropped ({ row.file.getFullPathName() }, 5, 5);
            }
            else
            {
                // One scripted answer for the single chooser this click opens.
                questions.files = { row.file };
                click (browser.getLoadButton());
            }

            EXPECT_EQ (notices(), juce::StringArray (row.notice));
            EXPECT_EQ (rig.processor.getParameterStore().getNonParameterDataCopy ("attack_file")->toString(),
                       goodEntry);
            EXPECT_EQ (browser.getCurrentPath(), good.getFullPathName()) << "the browser shows what still plays";
            EXPECT_EQ (shown(), "good.wav");
        }
    }
    // Only the first good drop was ever sent: every refusal sent nothing.
    EXPECT_EQ (sentSamples(), 1);
}

TEST_F (SampleBrowser, FollowsRestoredSamplesWithoutSendingThem)
{
    LogCapture log;
    const auto kick = wav ("kick.wav");
    const ScopedTestFolder elsewhere ("moved");
    // A backup name is resolved below the user data folder, as the last row's "Samples/backup
    // kick.wav" shows.
    ASSERT_TRUE (getUserDataFolder().getChildFile ("Samples").createDirectory());
    const auto backup = testwav::writeWav (getUserDataFolder().getChildFile ("Samples/backup kick.wav"), 44100.0, 1,
                                           100, 16, [] (int, int) { return 0.1f; });
    wav ("neighbour.wav");

    struct Row
    {
        juce::String what;
        juce::String path;
        juce::String backupName;
        juce::String expectedPath; // empty: the browser stays as it was
    };
    // A relative path and a missing path without a backup leave the browser as it was. A missing
    // path with a backup makes the browser follow the backup file.
    const Row rows[]{
        { "an existing path", kick.getFullPathName(), {}, kick.getFullPathName() },
        { "a relative path", "kick.wav", {}, {} },
        { "a missing path without backup", elsewhere.get().getChildFile ("x.wav").getFullPathName(), {}, {} },
        { "a missing path with its backup", elsewhere.get().getChildFile ("x.wav").getFullPathName(),
          "Samples/backup kick.wav", backup.getFullPathName() },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // Restoring kick first gives every row the same starting point.
        restore (kick.getFullPathName());
        const auto before = browser.getCurrentPath();
        restore (row.path, row.backupName);
        EXPECT_EQ (browser.getCurrentPath(), row.expectedPath.isEmpty() ? before : row.expectedPath);
    }
    // The last row moved the browser to the backup's folder, so that folder is what is listed.
    EXPECT_EQ (listed(), juce::StringArray ({ "backup kick.wav" })) << "the backup's folder is listed";

    // The entry's own attributes are the older form of the same thing.
    juce::XmlElement older ("attack_file");
    // The file path and backup sit as attributes on the entry itself rather than on a file child.
    older.setAttribute ("file", kick.getFullPathName());
    older.setAttribute ("backup_file", "");
    browser.handleMessage (PMsgXmlElement (PMsg::refresh, browser.getKeyIndex(), &older));
    EXPECT_EQ (browser.getCurrentPath(), kick.getFullPathName());

    // The same path again leaves the list as it is, even though the folder changed since.
    wav ("late arrival.wav");
    // Restoring the path the browser already shows does not list the folder again, so "late
    // arrival.wav" is missing from the list.
    restore (kick.getFullPathName());
    EXPECT_EQ (listed(), juce::StringArray ({ "kick.wav", "neighbour.wav" }));

    // A float message on the same key is only logged at DEBUG and ignored.
    browser.handleMessage (PMsgFloat (PMsg::refresh, browser.getKeyIndex(), 1.0f));
    EXPECT_TRUE (log.contains ("handleMessage", "DEBUG", "Non-XML message.  Not handled."));
    EXPECT_EQ (sentSamples(), 0);
    EXPECT_EQ (previews(), 0);
}

TEST_F (SampleBrowser, LaysOutItsButtonsAndListAndDrawsTheDropOutline)
{
    // The bounds come straight from the document's location and size.
    EXPECT_EQ (browser.getBounds(), juce::Rectangle<int> (10, 104, 180, 46));
    EXPECT_EQ (browser.getPrevButton().getBounds(), juce::Rectangle<int> (0, 0, 40, 30));
    EXPECT_EQ (browser.getNextButton().getBounds(), juce::Rectangle<int> (40, 0, 40, 30));
    EXPECT_EQ (browser.getLoadButton().getBounds(), juce::Rectangle<int> (85, 0, 50, 30));
    // The list is 4 pixels narrower than the browser, 2 on each side, and sits at y 32, 2 pixels
    // below the 30-pixel buttons.
    EXPECT_EQ (browser.getList().getBounds(), juce::Rectangle<int> (2, 32, 176, 14)) << "whole, below the buttons";
    EXPECT_TRUE (browser.getLoadButton().getTooltip().startsWith ("Click, or drag a file over, to load"));
    EXPECT_FALSE (browser.getNextButton().getClickingTogglesState());

    // At a width of 20 the list keeps its earlier width of 176.
    browser.setSize (20, 46);
    EXPECT_EQ (browser.getList().getWidth(), 176) << "a browser of 30 pixels or less keeps its list";
    browser.setSize (240, 60);
    // At 240 by 60 the list widens to 236, again 4 less than the browser, and moves down to y 34.
    EXPECT_EQ (browser.getList().getBounds(), juce::Rectangle<int> (2, 34, 236, 14));
    browser.setSize (180, 46);

    const auto idle = browser.createComponentSnapshot (browser.getLocalBounds());
    browser.fileDragEnter ({ "/x.wav" }, 1, 1);
    const auto hovering = browser.createComponentSnapshot (browser.getLocalBounds());
    browser.fileDragExit ({ "/x.wav" });
    // At the left edge the hover outline has equal red and green, and its red is more than 100
    // above the idle picture's. Inside the list at (90, 40) the two pictures match.
    EXPECT_EQ (hovering.getPixelAt (0, 20).getRed(), hovering.getPixelAt (0, 20).getGreen());
    EXPECT_GT (hovering.getPixelAt (0, 20).getRed(), idle.getPixelAt (0, 20).getRed() + 100)
        << "a bright outline shows where to drop";
    EXPECT_EQ (idle.getPixelAt (90, 40), hovering.getPixelAt (90, 40));
}

// The layer panel as the editor shows it, with the default preset's sample.
TEST (SampleBrowserPicture, ShowsTheSampleOfTheDefaultPresetInItsPanel)
{
    // Removes any saved window-size file before the editor is created.
    WindowSizes::getFile().deleteFile();
    VellmarkKick7702AudioProcessor processor;
    std::unique_ptr<VellmarkKick7702AudioProcessorEditor> editor (
        dynamic_cast<VellmarkKick7702AudioProcessorEditor*> (processor.createEditor()));
    ASSERT_NE (editor, nullptr);
    auto& store = editor->getPluginEditor().getStore();
    auto* browser = dynamic_cast<XmlEasyFileBrowser*> (store.getWrapper ("attack_file"));
    ASSERT_NE (browser, nullptr);

    EXPECT_EQ (browser->getList().getText(), "01 Tight.wav");
    EXPECT_GE (browser->getList().getNumItems(), 2);

    auto* panel = store.getComponentForKey ("attack");
    ASSERT_NE (panel, nullptr);
    // The panel's bounds are mapped from its parent into editor coordinates and widened by 4
    // pixels on each side.
    const auto area = editor->getLocalArea (panel->getParentComponent(), panel->getBounds()).expanded (4);
    const auto picture = editor->createComponentSnapshot (area, true, 1.0f);
    juce::PNGImageFormat png;
    const auto file = getSnapshotFolder().getChildFile ("sample-browser.png");
    // The old picture is deleted first, so the stream writes a fresh file instead of appending to
    // one.
    file.deleteFile();
    juce::FileOutputStream out (file);
    ASSERT_TRUE (out.openedOk());
    png.writeImageToStream (picture, out);
    // Checks that something was drawn over the browser's area within the picture.
    EXPECT_TRUE (hasDrawing (picture, { 14, 108, 180, 46 }));
}

// PREV on the first sample of its folder selects nothing new, yet asks the display for a
// preview: the display shows that sample alone, not the kick under "ATTACK PREVIEW".
TEST (SampleBrowserInTheEditor, PrevOnTheFirstSamplePreviewsThatSample)
{
    VellmarkKick7702AudioProcessor processor;
    std::unique_ptr<VellmarkKick7702AudioProcessorEditor> editor (
        dynamic_cast<VellmarkKick7702AudioProcessorEditor*> (processor.createEditor()));
    ASSERT_NE (editor, nullptr);
    auto& store = editor->getPluginEditor().getStore();
    auto* browser = dynamic_cast<XmlEasyFileBrowser*> (store.getWrapper ("attack_file"));
    auto* wrapper = dynamic_cast<XmlThumbnail*> (store.getWrapper ("thumbnail"));
    ASSERT_NE (browser, nullptr);
    ASSERT_NE (wrapper, nullptr);
    auto& display = *wrapper->getThumbnail();
    // With the timer stopped, the display changes only when the test calls timerCallback itself,
    // and the first call shows the kick.
    display.stopTimer();
    display.timerCallback();
    ASSERT_TRUE (display.isShowingKick());
    const auto kickLength = display.getAudioThumbnail().getTotalLength();

    // The default preset's sample is the first of its folder.
    ASSERT_EQ (browser->getList().getSelectedItemIndex(), 0);
    const juce::File sample (browser->getCurrentPath());
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (sample));
    ASSERT_NE (reader, nullptr);
    const auto sampleLength = (double) reader->lengthInSamples / reader->sampleRate;
    // The sample and the kick must differ in length by more than 0.01 seconds, or the length check
    // below could not tell them apart.
    ASSERT_GT (std::abs (sampleLength - kickLength), 0.01) << "the two would look alike";

    // PREV on the first item selects nothing new but still asks the display to preview that
    // sample.
    SyntheticMouse().click (browser->getPrevButton(), SyntheticMouse::centreOf (browser->getPrevButton()));
    EXPECT_FALSE (display.isShowingKick());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return display.getAudioThumbnail().isFullyLoaded(); }));
    EXPECT_NEAR (display.getAudioThumbnail().getTotalLength(), sampleLength, 1e-3) << "the kick, not the sample";
    writeSnapshot (display, "display-prev-on-first-sample", 3.0f);

    // Another tick does not bring the kick back straight away.
    display.timerCallback();
    EXPECT_FALSE (display.isShowingKick()) << "for a second";
}
