/*
 * Runs the render tool as a child process and checks what it leaves on disk and prints. The
 * anonymous helpers add the factory folder to every command line and read back WAV files, preset
 * values and folder contents. Each test renders into its own scoped folder and then checks the
 * output: the WAV format and the kick's shape, the default length, user presets overriding factory
 * ones, attack banks, one-line failures that leave nothing behind, and batch runs over a folder
 * tree.
 */
#include "ToolProcess.h"
#include "common/TestEnvironment.h"
#include "support/Folders.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_graphics/juce_graphics.h>

namespace
{
// The factory data folder comes from a build-time macro, so the tests always read the same preset
// tree the tool is told to use.
const juce::File factory (THUDMOR_FACTORY_DIR);

// Takes the list by value and appends the factory option after the caller's arguments, so every
// render sees the same factory folder.
juce::StringArray withFactory (juce::StringArray arguments)
{
    arguments.addArray ({ "--factory-dir", factory.getFullPathName() });
    return arguments;
}

// By default only standard error is captured, since that is where the failure tests expect their
// single line; the batch test also asks for standard output.
ToolRun render (const juce::StringArray& arguments, int streams = juce::ChildProcess::wantStdErr)
{
    return runTool (THUDMOR_RENDER_TOOL, withFactory (arguments), streams);
}

// The format fields and decoded samples of one WAV file, so a test can compare the header with the
// options it passed.
struct WavInfo
{
    double sampleRate = 0.0;
    int bits = 0;
    bool isFloat = false;
    int channels = 0;
    juce::AudioBuffer<float> audio;
};

std::optional<WavInfo> readWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    // The reader takes ownership of the released stream (the second argument), so nothing here
    // deletes it; a file that is missing or not a WAV yields a null reader.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return std::nullopt;
    // The buffer is sized from the header's channel count and length, so a 0.5 s file at 44100 Hz
    // holds 22050 samples per channel.
    WavInfo info{ reader->sampleRate, (int) reader->bitsPerSample, reader->usesFloatingPointData,
                  (int) reader->numChannels,
                  juce::AudioBuffer<float> ((int) reader->numChannels, (int) reader->lengthInSamples) };
    // Reads every sample into the buffer from its start; the two trailing flags ask for both the
    // left and right channels.
    reader->read (&info.audio, 0, info.audio.getNumSamples(), 0, true, true);
    return info;
}

float presetValue (const juce::File& preset, const char* key)
{
    // A file that does not parse, has no float element or lacks the key gives 0, because
    // getDoubleAttribute defaults to 0.0; a wrong preset path therefore quietly yields 0 instead
    // of failing.
    const auto xml = juce::XmlDocument::parse (preset);
    const auto* values = xml != nullptr ? xml->getChildByName ("float") : nullptr;
    return values != nullptr ? (float) values->getDoubleAttribute (key) : 0.0f;
}

// Everything in a folder, hidden files (such as temporaries) included.
juce::Array<juce::File> filesIn (const juce::File& folder)
{
    juce::Array<juce::File> files;
    // The search is recursive and counts folders as well as files, so a leftover subfolder also
    // makes a count check fail.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories))
        files.add (entry.getFile());
    return files;
}
} // namespace

TEST (RenderTool, RendersAWavOfTheAskedFormatAndAPicture)
{
    const ScopedTestFolder output ("render-output");
    const auto wav = output.get().getChildFile ("kick.wav");
    const auto png = output.get().getChildFile ("kick.png");

    struct Case
    {
        const char* rate;
        const char* bits;
        bool isFloat;
    };
    // Three formats, two integer and one float, all written over the same two output paths; each
    // run overwrites the previous files.
    for (const auto& c : { Case{ "44100", "16", false }, Case{ "96000", "24", false }, Case{ "48000", "32", true } })
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, " + c.bits + " bit");
        const auto run = render ({ "Default", "-o", wav.getFullPathName(), "--png", png.getFullPathName(), "--rate",
                                   c.rate, "--bits", c.bits, "--length", "0.5" });
        // ASSERT leaves the loop at the first failing format, and the tool's stderr is printed
        // with it.
        ASSERT_EQ (run.exitCode, 0) << run.output;

        const auto info = readWav (wav);
        ASSERT_TRUE (info.has_value());
        EXPECT_EQ (info->sampleRate, juce::String (c.rate).getDoubleValue());
        EXPECT_EQ (info->bits, juce::String (c.bits).getIntValue());
        EXPECT_EQ (info->isFloat, c.isFloat);
        EXPECT_EQ (info->channels, 2);
        // The length option is in seconds and is rounded to whole samples: 0.5 s at 96000 Hz must
        // give exactly 48000.
        EXPECT_EQ (info->audio.getNumSamples(), juce::roundToInt (0.5 * info->sampleRate));

        // A kick starts at once and is loud, then dies away.
        const auto firstTenMs = (int) (info->sampleRate * 0.01);
        // With firstTenMs at 441 samples for 44100 Hz, the first window must peak above 0.1 and
        // the last window of the same size must stay under 0.01.
        EXPECT_GT (info->audio.getMagnitude (0, firstTenMs), 0.1f);
        EXPECT_LT (info->audio.getMagnitude (info->audio.getNumSamples() - firstTenMs, firstTenMs), 0.01f);

        // The picture's format is detected from its content, so this also checks that a real image
        // was written to the .png path.
        const auto picture = juce::ImageFileFormat::loadFrom (png);
        ASSERT_TRUE (picture.isValid());
        EXPECT_GT (picture.getWidth(), 600);
        EXPECT_GT (picture.getHeight(), 200);
    }
    // After three renders the folder must hold just the final WAV and PNG: two entries, with
    // nothing hidden and no subfolder.
    EXPECT_EQ (filesIn (output.get()).size(), 2) << "no temporary files stay behind";
}

// Without --length the file holds the whole kick (attack + hold + decay) and 50 ms more.
TEST (RenderTool, DefaultLengthIsTheKickPlusFiftyMilliseconds)
{
    const ScopedTestFolder output ("render-length");
    const auto wav = output.get().getChildFile ("rumble.wav");
    // No --length and no --rate: the file length must come from the preset's envelope at the
    // default rate.
    ASSERT_EQ (render ({ "Techno/Rumble", "-o", wav.getFullPathName() }).exitCode, 0);

    // The three envelope times are read from the same preset file the tool renders, so the test
    // follows any change to it.
    const auto preset = factory.getChildFile ("Presets/main/Techno.preset/Rumble.preset");
    const auto bodyMs =
        presetValue (preset, "body_attack") + presetValue (preset, "body_hold") + presetValue (preset, "body_decay");
    const auto info = readWav (wav);
    ASSERT_TRUE (info.has_value());
    // The factor 48 samples per millisecond holds only if the default rate is 48 kHz; for a body
    // of 400 ms the file must hold about 450 × 48 = 21600 samples, within 2.
    EXPECT_NEAR (info->audio.getNumSamples(), (bodyMs + 50.0) * 48.0, 2.0);
}

TEST (RenderTool, PresetNamesAreLookedUpInTheUserFolderFirst)
{
    const ScopedTestFolder output ("render-user");
    const auto factoryWav = output.get().getChildFile ("factory.wav");
    // Rendered before any user preset exists, so this output is the factory sound that the later
    // render is compared with.
    ASSERT_EQ (render ({ "Default", "-o", factoryWav.getFullPathName(), "--length", "0.3" }).exitCode, 0);

    // The same preset at a quarter of the master level, saved as the user's "Default".
    const auto userDefault = getUserDataFolder().getChildFile ("Presets/main/Default.preset");
    // The user preset folder may not exist yet; creating it is required before the file can be
    // written.
    ASSERT_TRUE (userDefault.getParentDirectory().createDirectory().wasOk());
    const auto factoryDefault = factory.getChildFile ("Presets/main/Default.preset");
    const auto level = presetValue (factoryDefault, "master_level");
    // The level is swapped by exact text match, so the attribute must be written in the file just
    // as juce::String formats the parsed float; otherwise the text is unchanged and the ratio
    // stays near 1.
    ASSERT_TRUE (userDefault.replaceWithText (factoryDefault.loadFileAsString().replace (
        "master_level=\"" + juce::String (level) + "\"", "master_level=\"" + juce::String (level / 4.0f) + "\"")));

    const auto userWav = output.get().getChildFile ("user.wav");
    const auto run = render ({ "Default", "-o", userWav.getFullPathName(), "--length", "0.3" });
    // Deleted before the exit code is asserted, because a failing ASSERT returns at once and would
    // leave the user "Default" in the real user folder.
    userDefault.deleteFile();
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto fromFactory = readWav (factoryWav), fromUser = readWav (userWav);
    ASSERT_TRUE (fromFactory.has_value() && fromUser.has_value());
    // Peak over peak across the whole first channel: a quarter of the master level should give a
    // ratio of 0.25 if the output scales linearly with it.
    const auto ratio = fromUser->audio.getMagnitude (0, fromUser->audio.getNumSamples())
                       / fromFactory->audio.getMagnitude (0, fromFactory->audio.getNumSamples());
    EXPECT_NEAR (ratio, 0.25f, 0.01f);
}

// A bank replaces the sample and settings of its layer: the kick changes, and a bank named
// and the same bank given by path are the same.
TEST (RenderTool, AttackBanksChangeTheirLayer)
{
    const ScopedTestFolder output ("render-banks");
    // Each call appends the output path and a fixed 0.3 s length, so all five files have the same
    // number of samples and can be subtracted.
    const auto renderWith = [&output] (const juce::StringArray& arguments, const char* name)
    {
        const auto wav = output.get().getChildFile (name);
        auto all = arguments;
        all.addArray ({ "-o", wav.getFullPathName(), "--length", "0.3" });
        const auto run = render (all);
        EXPECT_EQ (run.exitCode, 0) << run.output;
        return readWav (wav);
    };
    // Subtracts b from a on channel 0 only (gain -1) and returns the peak of what remains; 0 means
    // that channel is sample-for-sample identical over a's length.
    const auto difference = [] (const WavInfo& a, const WavInfo& b)
    {
        auto copy = a.audio;
        copy.addFrom (0, 0, b.audio, 0, 0, copy.getNumSamples(), -1.0f);
        return copy.getMagnitude (0, 0, copy.getNumSamples());
    };

    // The full path of the same bank that "Snaps" names, for checking that lookup by name and
    // lookup by path agree.
    const auto snaps = factory.getChildFile ("Presets/attack/Snaps.preset").getFullPathName();
    const auto plain = renderWith ({ "Default" }, "plain.wav");
    const auto layer1 = renderWith ({ "Default", "--attack1", "Snaps" }, "layer1.wav");
    const auto byPath = renderWith ({ "Default", "--attack1", snaps }, "path.wav");
    // A preset that plays its second layer.
    const auto twoLayers = renderWith ({ "House/Classic Four" }, "two.wav");
    const auto layer2 = renderWith ({ "House/Classic Four", "--attack2", "Snaps" }, "layer2.wav");
    // All five renders must succeed before any of them is dereferenced.
    ASSERT_TRUE (plain && layer1 && byPath && twoLayers && layer2);

    EXPECT_GT (difference (*plain, *layer1), 0.01f);
    // Exact equality, not a tolerance: the bank given by name and by path must render
    // bit-identical audio.
    EXPECT_EQ (difference (*layer1, *byPath), 0.0f);
    // Compared with its own preset's plain render, so the change shows that --attack2 reaches the
    // second layer.
    EXPECT_GT (difference (*twoLayers, *layer2), 0.01f);
}

// Every failure: a non-zero exit, exactly one line on standard error that names the
// problem, and no file (not even a temporary one) in the output folder.
TEST (RenderTool, FailuresExitWithOneLineAndWriteNothing)
{
    const ScopedTestFolder output ("render-failures");
    const ScopedTestFolder inputs ("render-inputs");
    const auto damaged = inputs.get().getChildFile ("Damaged.preset");
    // The element is never properly closed, so the file cannot parse as XML.
    damaged.replaceWithText ("<VELLMARK><float body_start=\"300\"</VELLMARK>");
    const auto foreign = inputs.get().getChildFile ("Foreign.preset");
    // Well-formed XML with a float element, but under a different root element than the one in
    // Damaged.preset, so the tool must reject it by its structure and not by a parse error.
    foreign.replaceWithText ("<?xml version=\"1.0\"?><SOMETHING><float body_start=\"300\"/></SOMETHING>");
    const auto folder = inputs.get().getChildFile ("Folder.preset");
    // A folder whose name ends in .preset, so the tool cannot tell it from a preset by its name.
    folder.createDirectory();

    const auto wav = output.get().getChildFile ("kick.wav").getFullPathName();
    const auto png = output.get().getChildFile ("kick.png").getFullPathName();
    struct Case
    {
        juce::StringArray arguments;
        juce::String named;
    };
    // Each case pairs the arguments with the text its one error line must contain, such as the
    // unknown preset name, the file name, the missing folder or the bad option.
    const Case cases[] = {
        { { "No Such Preset", "-o", wav }, "No Such Preset" },
        { { inputs.get().getChildFile ("Missing.preset").getFullPathName(), "-o", wav }, "Missing.preset" },
        { { damaged.getFullPathName(), "-o", wav }, "Damaged.preset" },
        { { foreign.getFullPathName(), "-o", wav }, "Foreign.preset" },
        { { folder.getFullPathName(), "-o", wav }, "Folder.preset" },
        { { "Default", "--attack1", "No Such Bank", "-o", wav }, "No Such Bank" },
        { { "Default", "--attack2", damaged.getFullPathName(), "-o", wav }, "Damaged.preset" },
        { { "Default", "-o", output.get().getChildFile ("missing/kick.wav").getFullPathName() }, "missing" },
        { { "Default", "-o", wav, "--png", output.get().getChildFile ("missing/kick.png").getFullPathName() },
          "missing" },
        { { "Default", "-o", output.get().getFullPathName() }, output.get().getFileName() },
        // A folder nobody may create files in, whatever their privileges.
        { { "Default", "-o", "/proc/kick.wav" }, "/proc/kick.wav" },
        { { "Default", "-o", wav, "--bits", "12" }, "--bits" },
        { { "Default", "-o", wav, "--loud" }, "--loud" },
        { { "Default", "-o", wav, "--png", png, "--velocity", "200" }, "--velocity" },
    };

    // The same output folder is reused for every case, so the empty-folder check after each run
    // also shows that no earlier case left anything behind.
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.arguments.joinIntoString (" ").toStdString());
        const auto run = render (c.arguments);
        // A tool that hangs fails here before its exit code or output is looked at.
        ASSERT_TRUE (run.finished);
        EXPECT_NE (run.exitCode, 0);
        // Blank lines are ignored; every other line on stderr counts toward the single line
        // allowed.
        const auto lines = nonEmptyLines (run.output);
        ASSERT_EQ (lines.size(), 1) << run.output;
        EXPECT_TRUE (lines[0].contains (c.named)) << lines[0];
        EXPECT_EQ (filesIn (output.get()).size(), 0);
    }
}

TEST (RenderTool, ReadOnlyOutputFolderIsRefused)
{
    const ScopedTestFolder output ("render-readonly");
    // The folder is made read-only before the render so that creating the output file fails.
    ASSERT_TRUE (output.get().setReadOnly (true));
    // When the read-only flag is ignored, for example when run as the superuser, the folder stays
    // writable and the test has nothing to check.
    if (output.get().hasWriteAccess())
        GTEST_SKIP() << "running with privileges that ignore permissions";

    const auto run = render ({ "Default", "-o", output.get().getChildFile ("kick.wav").getFullPathName() });
    // Write access is restored before any check runs, so the folder is writable again whatever the
    // checks find.
    output.get().setReadOnly (false);
    EXPECT_NE (run.exitCode, 0);
    EXPECT_EQ (nonEmptyLines (run.output).size(), 1) << run.output;
    EXPECT_EQ (filesIn (output.get()).size(), 0);
}

// A batch keeps the folder structure, goes on after a failure, reports it and sums up.
TEST (RenderTool, BatchRendersAFolderTreeAndSumsUp)
{
    const ScopedTestFolder presets ("batch-presets");
    const ScopedTestFolder output ("batch-output");
    const auto mainFactory = factory.getChildFile ("Presets/main");
    // The input tree holds Default.preset at the top and Techno/Rumble.preset in a subfolder, plus
    // a broken preset that is not XML.
    ASSERT_TRUE (
        mainFactory.getChildFile ("Default.preset").copyFileTo (presets.get().getChildFile ("Default.preset")));
    ASSERT_TRUE (presets.get().getChildFile ("Techno").createDirectory().wasOk());
    ASSERT_TRUE (mainFactory.getChildFile ("Techno.preset/Rumble.preset")
                     .copyFileTo (presets.get().getChildFile ("Techno/Rumble.preset")));
    presets.get().getChildFile ("Techno/Broken.preset").replaceWithText ("not xml at all");

    // Both streams are captured because the test looks for the failed file's name and the summary
    // in the combined output.
    const auto run = render ({ "--batch", presets.get().getFullPathName(), "-o", output.get().getFullPathName() },
                             juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr);
    // An exit code of 1 while the other files are still rendered: the batch keeps going after a
    // failure and reports it at the end.
    EXPECT_EQ (run.exitCode, 1);
    EXPECT_TRUE (run.output.contains ("Broken.preset")) << run.output;
    EXPECT_TRUE (run.output.contains ("rendered 2 of 3")) << run.output;
    EXPECT_TRUE (run.output.contains ("1 failed")) << run.output;
    // Output goes to a pipe and not a terminal, so no bracketed progress bar may appear in it.
    EXPECT_FALSE (run.output.contains ("[")) << "no progress bar without a terminal";

    EXPECT_TRUE (readWav (output.get().getChildFile ("Default.wav")).has_value());
    // Techno/Rumble.wav shows that the input's subfolder is rebuilt under the output folder and
    // that .preset becomes .wav.
    EXPECT_TRUE (readWav (output.get().getChildFile ("Techno/Rumble.wav")).has_value());
    EXPECT_FALSE (output.get().getChildFile ("Techno/Broken.wav").exists());
}
