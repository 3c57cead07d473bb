/*
 * Tests the waveform thumbnail display: its label helpers, and the DisplayRig that feeds it
 * parameter values. Each poll reads the knobs and note events into the labels. Each tick renders
 * the kick again only when something that shapes it has changed. Other tests cover loading an
 * attack sample on another thread, stepping through three zooms by clicking, a MIDI indicator that
 * lasts a few ticks, and a one-second sample preview. Render lengths are checked in samples at a
 * rate of 14700.
 */
#include "common/GuiTestSupport.h"
#include "engine/TestWavFiles.h"
#include "xmlgui/DisplayTestRig.h"
#include "xmlgui/ThumbnailLabels.h"

#include <gtest/gtest.h>

namespace
{
// An attack sample entry naming a file, as the sample browser sends it.
juce::XmlElement sampleEntry (const juce::File& file)
{
    // The entry carries the full path and, as backup_name, the file name alone.
    juce::XmlElement entry ("attack_file");
    auto* child = entry.createNewChildElement ("file");
    child->setAttribute ("name", file.getFullPathName());
    child->setAttribute ("backup_name", file.getFileName());
    return entry;
}

juce::File writeClick (const juce::String& name, int frames)
{
    // A stereo, 16-bit, 44.1 kHz file in the temp folder holding a 3 kHz sine for the given number
    // of frames.
    return testwav::writeWav (juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name), 44100.0,
                              2, frames, 16, [] (int, int frame) { return testwav::sine (frame, 3000.0, 44100.0); });
}
} // namespace

TEST (ThumbnailLabels, NameTheNoteAndLengthAsTheDisplayShowsThem)
{
    struct NoteCase
    {
        double frequency;
        const char* label;
    };
    // Frequencies near a note get its name plus a digit, while 45 Hz, which lies far between F1
    // and F#1, gets no label. Zero and negative frequencies get none either.
    for (const auto& c :
         { NoteCase{ 41.2, "E1.0" }, NoteCase{ 52.0, "G#1.3" }, NoteCase{ 45.0, "" }, NoteCase{ 440.0, "A4.0" },
           NoteCase{ 261.0, "C4.4" }, NoteCase{ 27.5, "A0.0" }, NoteCase{ 0.0, "" }, NoteCase{ -3.0, "" } })
        EXPECT_EQ (ThumbnailLabels::noteLabel (c.frequency), c.label) << c.frequency;

    // Note numbers put 60 at C4, so 28 is E1 and 5 falls in octave -1.
    EXPECT_EQ (ThumbnailLabels::noteName (28), "E1");
    EXPECT_EQ (ThumbnailLabels::noteName (60), "C4");
    EXPECT_EQ (ThumbnailLabels::noteName (5), "F-1");

    // Whole frequencies show without decimals and others with up to two, followed by the note
    // label after a space.
    EXPECT_EQ (ThumbnailLabels::highPassLabel (30.0f, "E1.0"), " HPF:30Hz E1.0");
    EXPECT_EQ (ThumbnailLabels::highPassLabel (30.5f, ""), " HPF:30.5Hz ");
    EXPECT_EQ (ThumbnailLabels::highPassLabel (1234.5678f, ""), " HPF:1234.57Hz ");

    struct LengthCase
    {
        float attack, hold, decay, tempo;
        const char* label;
    };
    // Length is attack + hold + decay in sixteenths at the tempo, to one decimal. At 120 bpm a
    // sixteenth is 125 ms, so 1 + 50 + 50 = 101 ms gives 0.8 and 500 ms gives 4.0. At 90 bpm a
    // sixteenth is 166.7 ms, so 101 ms gives 0.6.
    for (const auto& c : { LengthCase{ 1, 50, 50, 120, "16ths:0.8 " }, LengthCase{ 10, 100, 390, 120, "16ths:4.0 " },
                           LengthCase{ 1, 50, 50, 90, "16ths:0.6 " }, LengthCase{ 0, 0, 0, 120, "16ths:0.0 " } })
        EXPECT_EQ (ThumbnailLabels::lengthLabel (c.attack, c.hold, c.decay, c.tempo), c.label);
}

TEST (Thumbnail, LabelsFollowTheKnobsAndThePresetName)
{
    DisplayRig rig;
    ASSERT_NE (rig.display, nullptr);
    auto& values = rig.parameters();
    values.setValue (Param::bodyEnd, 41.2f);
    values.setValue (Param::tweaksHpf, 30.0f);
    values.setValue (Param::bodyAttack, 1.0f);
    values.setValue (Param::bodyHold, 50.0f);
    values.setValue (Param::bodyDecay, 50.0f);
    // Labels update only on a poll, not on the setValue calls themselves.
    rig.poll();
    EXPECT_EQ (rig.display->getHighPassLabel(), " HPF:30Hz E1.0");
    EXPECT_EQ (rig.display->getLengthLabel(), "16ths:0.8 ");

    values.setValue (Param::bodyEnd, 45.0f);
    values.tempo = 90.0f;
    rig.poll();
    // 45 Hz has no note label, so nothing follows "Hz ".
    EXPECT_EQ (rig.display->getHighPassLabel(), " HPF:30Hz ");
    EXPECT_EQ (rig.display->getLengthLabel(), "16ths:0.6 ");

    juce::XmlElement name ("preset_name_all");
    name.addTextElement ("Big Room");
    // The preset name arrives as XML through the store, not through poll.
    rig.getStore().sendXml (name);
    EXPECT_EQ (rig.display->getPresetName(), "Big Room");
}

TEST (Thumbnail, FollowsAKnobAtTheNextTickAndLeavesAnUnchangedKickAlone)
{
    DisplayRig rig;
    ASSERT_NE (rig.display, nullptr);
    auto& values = rig.parameters();
    values.setValue (Param::bodyDecay, 40.0f);
    values.setValue (Param::bodyHold, 10.0f);

    // The first tick after the changed values renders once; the late-window level is kept for
    // comparison.
    rig.tick();
    ASSERT_EQ (rig.renders(), 1);
    const auto lateBefore = rig.levelBetween (0.15, 0.3);

    // Ticks and polls that change nothing render nothing.
    for (int i = 0; i < 5; ++i)
    {
        rig.poll();
        rig.tick();
    }
    EXPECT_EQ (rig.renders(), 1);
    // Setting a value to what it already is does not count as a change.
    values.setValue (Param::bodyDecay, 40.0f);
    rig.tick();
    EXPECT_EQ (rig.renders(), 1);

    // A longer decay shows at the next tick (within 100 ms) as sound late in the kick.
    values.setValue (Param::bodyDecay, 400.0f);
    rig.tick();
    EXPECT_EQ (rig.renders(), 2);
    EXPECT_GT (rig.levelBetween (0.15, 0.3), lateBefore + 0.2f);

    // Whatever else shapes the kick counts too: a hidden switch and the compatibility mode.
    values.setValue (Param::bodyMode, values.getValue (Param::bodyMode) > 0.5f ? 0.0f : 1.0f);
    rig.tick();
    EXPECT_EQ (rig.renders(), 3);
    values.setCompatibilityMode (values.getCompatibilityMode() == 1 ? 2 : 1);
    rig.tick();
    EXPECT_EQ (rig.renders(), 4);
}

TEST (Thumbnail, RedrawsWhenANewAttackSampleHasLoaded)
{
    DisplayRig rig;
    ASSERT_NE (rig.display, nullptr);
    // With nothing changed since the display was built, ticks render nothing.
    rig.tick (2);
    ASSERT_EQ (rig.renders(), 0);

    // No knob moves: only the display's copy of the sample changes, on the loader thread.
    const auto file = writeClick ("display-click.wav", 4000);
    rig.parameters().setNonParameterData (sampleEntry (file));
    // Loading happens on another thread, so this waits up to 100 ticks, about 2 s, for the first
    // render.
    for (int i = 0; i < 100 && rig.renders() == 0; ++i)
    {
        rig.tick();
        juce::Thread::sleep (20);
    }
    EXPECT_EQ (rig.renders(), 1);
    // Once loaded, further ticks do not render the same sample again.
    rig.tick (3);
    EXPECT_EQ (rig.renders(), 1);
    file.deleteFile();
}

TEST (Thumbnail, ThreeClicksStepThroughTheZoomsBackToTheFirst)
{
    DisplayRig rig;
    ASSERT_NE (rig.display, nullptr);
    rig.tick();
    EXPECT_EQ (rig.display->getZoomIndex(), 0);
    EXPECT_DOUBLE_EQ (rig.display->getVisibleSeconds(), 0.333);

    struct Step
    {
        int zoom;
        double visible;
        int renderLength;
    };
    SyntheticMouse mouse;
    int renders = rig.display->getRenderCount();
    // Each click moves to the next zoom and wraps after the third. The render spans 8000, 2000 or
    // 14000 samples, about 0.544, 0.136 or 0.952 s at 14700, with a tolerance of 3 samples.
    for (const auto& step : { Step{ 1, 0.06, 2000 }, Step{ 2, 0.666, 14000 }, Step{ 0, 0.333, 8000 } })
    {
        mouse.click (*rig.display, { 100.0f, 40.0f });
        EXPECT_EQ (rig.display->getZoomIndex(), step.zoom);
        EXPECT_DOUBLE_EQ (rig.display->getVisibleSeconds(), step.visible);
        rig.tick();
        // Each zoom change costs exactly one render, at the next tick.
        EXPECT_EQ (rig.display->getRenderCount(), ++renders);
        EXPECT_NEAR (rig.display->getAudioThumbnail().getTotalLength(), step.renderLength / 14700.0, 3.0 / 14700.0);
    }
}

TEST (Thumbnail, ShowsMidiForFourTicksAfterALiveNote)
{
    DisplayRig rig;
    ASSERT_NE (rig.display, nullptr);
    rig.poll();
    EXPECT_FALSE (rig.display->isMidiIndicatorShown());

    // A live note shows the indicator at the next poll, and it is prefixed to the bottom-right
    // length text.
    rig.parameters().noteTriggered = true;
    rig.poll();
    EXPECT_TRUE (rig.display->isMidiIndicatorShown());
    EXPECT_TRUE (rig.display->getBottomRightText().startsWith ("MIDI 16ths:"));

    for (int t = 1; t <= 4; ++t)
    {
        rig.poll(); // polls without a note leave it alone
        rig.tick();
        // The indicator holds for three ticks and clears on the fourth.
        EXPECT_EQ (rig.display->isMidiIndicatorShown(), t < 4) << t;
    }
    EXPECT_EQ (rig.display->getBottomRightText(), rig.display->getLengthLabel());
}

TEST (Thumbnail, ShowsTheChosenAttackSampleForASecondThenTheKick)
{
    DisplayRig rig;
    ASSERT_NE (rig.display, nullptr);
    rig.tick();
    const auto renders = rig.display->getRenderCount();

    const auto file = writeClick ("display-preview.wav", 22050);
    auto& store = rig.getStore();
    store.sendXml (sampleEntry (file));
    // Asks the display to show the attack sample instead of the kick; the thumbnail loads it
    // asynchronously.
    store.sendString (store.getKeyIndex ("attack_file"), "show_attack_preview");
    EXPECT_FALSE (rig.display->isShowingKick());
    ASSERT_TRUE (runMessageLoopUntil ([&] { return rig.display->getAudioThumbnail().isFullyLoaded(); }));
    // 22050 frames at 44.1 kHz is 0.5 s.
    EXPECT_NEAR (rig.display->getAudioThumbnail().getTotalLength(), 0.5, 1e-6);

    // For nine ticks the preview stays, and none of them renders the kick.
    for (int t = 1; t < 10; ++t)
    {
        rig.tick();
        ASSERT_FALSE (rig.display->isShowingKick()) << t;
    }
    EXPECT_EQ (rig.display->getRenderCount(), renders);
    writeSnapshot (*rig.display, "display-attack-preview", 3.0f);

    // The tenth tick returns to the kick and renders it once at the first zoom's 8000 samples.
    rig.tick();
    EXPECT_TRUE (rig.display->isShowingKick());
    EXPECT_EQ (rig.display->getRenderCount(), renders + 1);
    EXPECT_NEAR (rig.display->getAudioThumbnail().getTotalLength(), 8000 / 14700.0, 3.0 / 14700.0);

    // A sample whose file has gone shows nothing new.
    const auto gone = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("no-such-sample.wav");
    // A missing file leaves the kick render as it was.
    store.sendXml (sampleEntry (gone));
    rig.tick();
    EXPECT_NEAR (rig.display->getAudioThumbnail().getTotalLength(), 8000 / 14700.0, 3.0 / 14700.0);
    file.deleteFile();
}

TEST (Thumbnail, SnapshotsAfterANote)
{
    DisplayRig rig;
    ASSERT_NE (rig.display, nullptr);
    auto& values = rig.parameters();
    values.setValue (Param::bodyEnd, 41.2f);
    values.setValue (Param::tweaksHpf, 30.0f);
    juce::XmlElement name ("preset_name_all");
    name.addTextElement ("Default");
    rig.getStore().sendXml (name);

    values.noteTriggered = true;
    rig.poll();
    rig.tick();
    ASSERT_GE (rig.display->getRenderCount(), 1);
    EXPECT_GT (rig.levelBetween (0.0, 0.1), 0.5f);

    const auto one = writeSnapshot (*rig.display, "display-after-note");
    // Snapshots are taken at the display's 200 by 80 size, and the waveform area must hold a
    // drawing.
    EXPECT_EQ (one.getWidth(), 200);
    EXPECT_EQ (one.getHeight(), 80);
    EXPECT_TRUE (hasDrawing (one, { 4, 18, 192, 44 }));
    writeSnapshot (*rig.display, "display-after-note-x3", 3.0f);

    // One click moves to the second zoom before the last picture.
    SyntheticMouse().click (*rig.display, { 100.0f, 40.0f });
    rig.tick();
    writeSnapshot (*rig.display, "display-zoomed-in-x3", 3.0f);
}
