/*
 * Tests KickFileExport::write and the waveform display's drag of the kick out as a WAV file.
 * RampSource supplies known samples and records each render request, so the written file can be
 * compared sample by sample. DisplayRig supplies the real processor's display, with its export
 * folder and drag start swapped for test hooks. FileSizeLimit and a changed TMPDIR make the export
 * fail, to check that a failure reports the folder and leaves no file.
 */
#include "xmlgui/KickFileExport.h"
#include "common/GuiTestSupport.h"
#include "common/RecordingWrapper.h"
#include "common/TestEnvironment.h"
#include "core/AudioDataSource.h"
#include "support/ScopedEnvironment.h"
#include "xmlgui/DisplayTestRig.h"

#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <sys/resource.h>

namespace
{
// A kick of known samples: a ramp per channel, longer than anyone asks for.
class RampSource final : public AudioDataSource
{
public:
    explicit RampSource (juce::int64 kickLength)
        : length (kickLength)
    {
    }

    // Fills numSamples plus 100 frames with a ramp that repeats every 100 samples, the right
    // channel negated: sample 250 is 0.5 on the left and -0.5 on the right.
    juce::AudioBuffer<float>& render (int kind, int, int numSamples, double rate) override
    {
        // Each call records its kind and rate, so a test can see how many renders an export asked
        // for.
        kinds.push_back (kind);
        rates.push_back (rate);
        buffer.setSize (2, numSamples + 100);
        for (int channel = 0; channel < 2; ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (channel, i, (channel == 0 ? 1.0f : -1.0f) * (float) (i % 100) / 100.0f);
        return buffer;
    }
    juce::int64 getKickLengthSamples() override { return length; }
    void setRenderSampleRate (int, double) override {}

    juce::int64 length;
    std::vector<int> kinds;
    std::vector<double> rates;
    juce::AudioBuffer<float> buffer;
};

std::unique_ptr<juce::AudioFormatReader> readWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    // The reader takes over the stream, which is deleted if opening fails; a file that is not a
    // readable WAV gives null.
    return std::unique_ptr<juce::AudioFormatReader> (wav.createReaderFor (file.createInputStream().release(), true));
}

// Makes every file write past a size fail, as a full disk does, while it lives.
class FileSizeLimit
{
public:
    explicit FileSizeLimit (rlim_t bytes)
    {
        // Ignoring SIGXFSZ makes a write past the limit fail with an error instead of ending the
        // test process.
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        getrlimit (RLIMIT_FSIZE, &previous);
        rlimit limit = previous;
        // Only the soft limit is lowered and the hard limit stays, so the destructor can raise it
        // back.
        limit.rlim_cur = bytes;
        setrlimit (RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

private:
    rlimit previous{};
    void (*previousHandler) (int) = nullptr;
};

juce::Array<juce::File> filesIn (const juce::File& folder)
{
    // The search is not recursive, and hidden files are skipped.
    return folder.findChildFiles (juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, false, "*");
}
} // namespace

TEST (KickFileExport, WritesTheKickLengthPlusTwoFramesAs16BitStereoAt44k)
{
    const ScopedTestFolder folder ("export");
    // A zero length checks the edge where the file holds only the two extra frames.
    for (const juce::int64 kickLength : { 0, 1000, 44100 })
    {
        SCOPED_TRACE (kickLength);
        RampSource source (kickLength);
        const auto result = KickFileExport::write (source, folder.get());
        ASSERT_TRUE (result.file.existsAsFile()) << result.error;
        EXPECT_EQ (result.file.getParentDirectory(), folder.get());
        EXPECT_TRUE (std::regex_match (result.file.getFileName().toStdString(),
                                       std::regex ("temp_[0-9a-f]+\\.Thudmor_vellmark\\.wav")))
            << result.file.getFileName();
        // There is exactly one render, of kind 2, at 44100 Hz, whatever the kick length.
        EXPECT_EQ (source.kinds, std::vector<int>{ 2 });
        EXPECT_EQ (source.rates, std::vector<double>{ 44100.0 });

        const auto reader = readWav (result.file);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->sampleRate, 44100.0);
        EXPECT_EQ (reader->numChannels, 2u);
        EXPECT_EQ (reader->bitsPerSample, 16u);
        ASSERT_EQ (reader->lengthInSamples, kickLength + 2);

        // The first frames of the render, to 16-bit precision.
        juce::AudioBuffer<float> audio (2, (int) reader->lengthInSamples);
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
        for (int i = 0; i < audio.getNumSamples(); i += 7)
        {
            // The tolerance 1 / 16384 is two 16-bit steps of 1 / 32768 each, which leaves room for
            // rounding when samples are written and read back.
            ASSERT_NEAR (audio.getSample (0, i), source.buffer.getSample (0, i), 1.0f / 16384.0f) << i;
            ASSERT_NEAR (audio.getSample (1, i), source.buffer.getSample (1, i), 1.0f / 16384.0f) << i;
        }
    }
    // One file per export, and nothing else left behind.
    EXPECT_EQ (filesIn (folder.get()).size(), 3);
}

TEST (KickFileExport, DraggingOutOfTheDisplayHandsTheKickToTheDesktopOnce)
{
    DisplayRig rig;
    ASSERT_NE (rig.display, nullptr);
    const ScopedTestFolder folder ("drag");
    // The hooks send the file to the test folder and record the drag instead of handing it to the
    // desktop.
    rig.display->exportFolder = [&folder] { return folder.get(); };
    std::vector<juce::File> dragged;
    rig.display->startFileDrag = [&dragged] (const juce::File& file)
    {
        dragged.push_back (file);
        return true;
    };

    SyntheticMouse mouse;
    mouse.down (*rig.display, { 50.0f, 40.0f });
    mouse.drag (*rig.display, { 52.0f, 40.0f }); // a wobble of a click
    // A 2 px move has not started a drag yet.
    EXPECT_TRUE (dragged.empty());
    for (const auto x : { 70.0f, 90.0f, 120.0f })
        mouse.drag (*rig.display, { x, 44.0f });
    mouse.up (*rig.display, { 120.0f, 44.0f });

    // Several drag moves after the start still produce only one file.
    ASSERT_EQ (dragged.size(), 1u);
    EXPECT_EQ (rig.display->getZoomIndex(), 0); // a drag is no click
    EXPECT_EQ (filesIn (folder.get()), juce::Array<juce::File>{ dragged[0] });

    const auto reader = readWav (dragged[0]);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->sampleRate, 44100.0);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->bitsPerSample, 16u);
    EXPECT_EQ (reader->lengthInSamples, rig.processor.getKickLengthSamples() + 2);
    juce::AudioBuffer<float> audio (2, (int) reader->lengthInSamples);
    reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
    // A peak above 0.1 shows that the processor rendered real audio, not silence.
    EXPECT_GT (audio.getMagnitude (0, 0, audio.getNumSamples()), 0.1f);
}

TEST (KickFileExport, AFailedDragOutSaysWhyAndLeavesNoFile)
{
    DisplayRig rig;
    ASSERT_NE (rig.display, nullptr);
    RecordingWrapper errors;
    rig.getStore().setErrorHandler (&errors);
    std::vector<juce::File> dragged;
    rig.display->startFileDrag = [&dragged] (const juce::File& file)
    {
        dragged.push_back (file);
        return true;
    };

    const ScopedTestFolder writable ("full");
    struct Case
    {
        const char* what;
        juce::File folder;
        rlim_t sizeLimit; // 0: none
    };
    // The system's temporary folder is where the display writes: the first case points it at
    // a folder nobody (root included) can create files in; the second fills the disk midway.
    for (const auto& c : { Case{ "unwritable temporary folder", juce::File ("/proc"), 0 },
                           Case{ "disk full while writing", writable.get(), 4096 } })
    {
        SCOPED_TRACE (c.what);
        errors.received.clear();
        const ScopedEnvironment temporary ("TMPDIR", c.folder.getFullPathName());
        // /proc changes by itself as processes come and go; nothing can be created there.
        const bool countable = c.folder != juce::File ("/proc");
        // Files already in the folder are counted, so the later check sees only what the failed
        // export left behind.
        const auto before = countable ? filesIn (c.folder).size() : 0;
        {
            // The size limit lives only for the export call; the inner scope restores it before
            // the folder is listed.
            const auto limit = c.sizeLimit > 0 ? std::make_unique<FileSizeLimit> (c.sizeLimit) : nullptr;
            // A failed export returns an empty File and starts no drag.
            EXPECT_EQ (rig.display->exportAndDrag(), juce::File());
        }
        EXPECT_TRUE (dragged.empty());
        ASSERT_EQ (errors.received.size(), 1u);
        EXPECT_EQ (errors.received[0].kind, PMsg::notice);
        // The notice names the folder that could not be written.
        EXPECT_TRUE (errors.received[0].text.contains (c.folder.getFullPathName())) << errors.received[0].text;
        if (countable)
        {
            EXPECT_EQ (filesIn (c.folder).size(), before);
        }
        EXPECT_TRUE (c.folder.findChildFiles (juce::File::findFiles, false, "*Thudmor_vellmark*").isEmpty());
    }
    // The handler points at errors, which is destroyed before the rig, so the handler is cleared
    // first.
    rig.getStore().setErrorHandler (nullptr);
}
