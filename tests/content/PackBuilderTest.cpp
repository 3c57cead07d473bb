/*
 * Tests PackBuilder, which turns a folder of presets into a pack. It checks the request, copies
 * the presets with their sample entries pointed into attack_samples, and writes each sample once
 * as a WAV. It then adds the texts, the picture and a bank from makeAttackBank, and stores
 * everything in a .thd archive. writePreset builds minimal presets whose sample entries name a
 * file, a backup name or embedded audio; readWav, storedName and entryMethods read the results
 * back. RecordingReporter collects the title and text of every report. The later tests cover
 * rebuilding over an old pack, a pack without samples, and makeAttackBank on its own.
 */
#include "content/AttackBankMaker.h"
#include "content/PackSampleWriter.h"
#include "content/PackTestSupport.h"
#include "engine/AudioSampleFile.h"
#include "engine/TestWavFiles.h"
#include "presets/PresetFile.h"

#include <gtest/gtest.h>

using namespace packtest;

namespace
{
using Status = PackBuildResult::Status;

// A preset's sample entry: a file it names (with an optional backup name), embedded audio, or both.
struct Sample
{
    // The path the preset names; when both this and the backup are empty, no file element is
    // written.
    juce::String file;
    juce::String backup;
    // Embedded audio as text; empty means no data element.
    juce::String embedded;
};

Sample fileSample (const juce::String& path, const juce::String& backup = {}) { return { path, backup, {} }; }
Sample embeddedSample (const juce::String& path, const juce::String& text) { return { path, {}, text }; }

juce::String sampleEntry (const char* key, const std::optional<Sample>& sample)
{
    if (! sample.has_value())
        return {};
    juce::XmlElement entry (key);
    if (sample->embedded.isNotEmpty())
        entry.createNewChildElement ("data")->addTextElement (sample->embedded);
    if (sample->file.isNotEmpty() || sample->backup.isNotEmpty())
    {
        auto* file = entry.createNewChildElement ("file");
        file->setAttribute ("name", sample->file);
        if (sample->backup.isNotEmpty())
            file->setAttribute ("backup_name", sample->backup);
    }
    return entry.toString (juce::XmlElement::TextFormat().withoutHeader().singleLine());
}

// Writes a minimal preset: one float value, the two sample entries, a preset name and version
// info. A missing sample leaves its entry out.
juce::File writePreset (const juce::File& file, const std::optional<Sample>& first,
                        const std::optional<Sample>& second = std::nullopt)
{
    (void) file.getParentDirectory().createDirectory();
    (void) file.replaceWithText (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VELLMARK><float body_decay=\"250\"/><data>"
        + sampleEntry ("attack_file", first) + sampleEntry ("attack2_file", second)
        + "<preset_name_all>x</preset_name_all></data><info version=\"1.9.7\"/></VELLMARK>");
    return file;
}

struct WavFacts
{
    double rate = 0.0;
    int channels = 0;
    int bits = 0;
    juce::AudioBuffer<float> audio;
};

// Reads a WAV fully into memory; returns nullopt when no WAV reader can be made for the file.
std::optional<WavFacts> readWav (const juce::File& file)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));
    if (reader == nullptr)
        return std::nullopt;
    WavFacts facts{ reader->sampleRate, (int) reader->numChannels, (int) reader->bitsPerSample,
                    juce::AudioBuffer<float> ((int) reader->numChannels, (int) reader->lengthInSamples) };
    // Reads every frame of every channel into the buffer.
    reader->read (&facts.audio, 0, facts.audio.getNumSamples(), 0, true, true);
    return facts;
}

juce::String storedName (const juce::File& preset, const char* key)
{
    PresetFile file;
    if (! file.read (preset.getFullPathName()))
        return "<unreadable>";
    const auto* entry = file.getDataEntry (key);
    const auto* child = entry != nullptr ? entry->getChildByName ("file") : nullptr;
    return child != nullptr ? child->getStringAttribute ("name") : "<none>";
}

// The compression method of every entry, from the archive's central directory.
std::map<juce::String, int> entryMethods (const juce::File& archive)
{
    juce::MemoryBlock bytes;
    (void) archive.loadFileAsData (bytes);
    const auto* data = static_cast<const juce::uint8*> (bytes.getData());
    std::map<juce::String, int> methods;
    // Scans byte by byte for the ZIP central-directory header signature. Its fixed part is 46
    // bytes: the name length sits at offset 28, the compression method at offset 10 (0 means
    // stored), and the name follows at offset 46.
    for (size_t i = 0; i + 46 <= bytes.getSize(); ++i)
    {
        if (juce::ByteOrder::littleEndianInt (data + i) != 0x02014b50)
            continue;
        const auto nameLength = juce::ByteOrder::littleEndianShort (data + i + 28);
        methods[juce::String::fromUTF8 ((const char*) data + i + 46, nameLength)] =
            juce::ByteOrder::littleEndianShort (data + i + 10);
    }
    return methods;
}

// An opaque picture of the given size: dark red with an orange ellipse inset by 10 pixels.
juce::Image makePicture (int width, int height)
{
    juce::Image picture (juce::Image::RGB, width, height, true);
    juce::Graphics g (picture);
    g.fillAll (juce::Colours::darkred);
    g.setColour (juce::Colours::orange);
    g.fillEllipse (picture.getBounds().toFloat().reduced (10.0f));
    return picture;
}

// A folder of presets for the builder, with the sample files they use in a library beside it.
struct SourceFixture
{
    ScopedTestFolder folder{ "pack-source" };
    // The preset source folder, which itself has a .preset extension.
    juce::File presets = folder.get().getChildFile ("Drums.preset");
    juce::File library = folder.get().getChildFile ("library");
    // Where the pack is written; the fixture does not create this folder.
    juce::File destination = folder.get().getChildFile ("Out");

    PackBuildRequest request (const juce::String& name = "Drum Pack") const
    {
        PackBuildRequest r;
        r.source = presets;
        r.destination = destination;
        r.name = name;
        r.artist = "Ann Artist";
        // Lines ended by LF, CR and CR LF; the readme must end them all with CR LF.
        r.information = "Line one\nLine two\rLine three\r\nEnd";
        return r;
    }

    // Writes a 2000-frame sine into the library. Channel c plays the frequency times (c + 1), so
    // the channels of a stereo source differ.
    juce::File librarySample (const juce::String& name, double rate, int channels, int bits, double frequency) const
    {
        (void) library.getChildFile (name).getParentDirectory().createDirectory();
        return testwav::writeWav (library.getChildFile (name), rate, channels, 2000, bits,
                                  [=] (int channel, int frame)
                                  { return testwav::sine (frame, frequency * (channel + 1), rate); });
    }
};
} // namespace

TEST (PackBuilder, ChecksTheRequestAndNamesEveryProblem)
{
    const ScopedTestFolder folder ("pack-checks");
    const auto existing = folder.get();
    const auto missingWithParent = folder.get().getChildFile ("new");
    const auto missingParent = folder.get().getChildFile ("no/such/place");

    struct Case
    {
        const char* name;
        const char* information;
        juce::File destination;
        const char* expected;
    };
    // The cases establish these rules. Three characters are too short, an underscore is refused
    // but a hyphen and digits are allowed, and a trailing space is refused. The destination may be
    // missing only if its parent exists. "abc" is too short as information. Each problem adds one
    // line, always in the same order.
    const Case cases[] = {
        { "Good Pack-2", "Info", existing, "" },
        { "Good Pack", "Info", missingWithParent, "" },
        { "Abc", "Info", existing, "Pack name too short\n" },
        { "Pack_One", "Info", existing, "Pack name contains invalid characters\n" },
        { "Trailing ", "Info", existing, "Pack name starts or ends with a space\n" },
        { "Good Pack", "Info", {}, "Destination folder not selected or read-only\n" },
        { "Good Pack", "Info", missingParent, "Destination folder not selected or read-only\n" },
        { "Good Pack", "abc", existing, "Info text too short\n" },
        { "ab!",
          "",
          {},
          "Pack name too short\nPack name contains invalid characters\nDestination folder not selected "
          "or read-only\nInfo text too short\n" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PackBuildRequest request;
        request.name = c.name;
        request.information = c.information;
        request.destination = c.destination;
        EXPECT_EQ (PackBuilder::checkRequest (request), c.expected);
    }

    // A refused request writes nothing and says why under "Error".
    PackBuildRequest refused;
    refused.name = "ab";
    refused.destination = missingWithParent;
    RecordingReporter reporter;
    EXPECT_EQ (PackBuilder::build (refused, reporter).status, Status::refused);
    EXPECT_EQ (reporter.titles, juce::StringArray ("Error"));
    // A refused build writes nothing, not even the destination folder.
    EXPECT_FALSE (missingWithParent.exists());
}

TEST (PackBuilder, WritesThePresetsTheirSamplesABankTheTextsAndAStoredArchive)
{
    const SourceFixture source;
    // Sources in several forms: mono 44.1 kHz 16-bit, stereo 48 kHz 24-bit, a 96 kHz AIFF,
    // embedded audio, and a missing file with a backup.
    const auto kick = source.librarySample ("Kick.wav", 44100, 1, 16, 900);
    const auto snap = source.librarySample ("Snap48.wav", 48000, 2, 24, 2000);
    juce::AiffAudioFormat aiff;
    const auto deep = source.library.getChildFile ("Deep.aiff");
    {
        std::unique_ptr<juce::AudioFormatWriter> writer (
            aiff.createWriterFor (deep.createOutputStream().release(), 96000, 1, 24, {}, 0));
        const auto audio =
            testwav::makeAudio (1, 3000, [] (int, int frame) { return testwav::sine (frame, 60, 96000); });
        writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());
    }
    AudioSampleFile embeddedSource;
    ASSERT_TRUE (embeddedSource.loadFile (source.librarySample ("for-embedding.wav", 22050, 1, 16, 3000)));
    const auto embedded = embeddedSource.toEmbeddedText();
    // The backup name is relative: after the stored path is gone, "Backups/Gone.wav" is found
    // under the user data folder.
    const auto backup = PackSandbox::userData().getChildFile ("Backups/Gone.wav");
    (void) backup.getParentDirectory().createDirectory();
    (void) source.librarySample ("Gone.wav", 44100, 1, 16, 500).copyFileTo (backup);

    // Of the files written here, only A, B and C are packed. F is not valid XML, D sits in a
    // subfolder, E's upper-case extension is not matched, and notes.txt is not a preset.
    writePreset (source.presets.getChildFile ("A Kick.preset"), fileSample (kick.getFullPathName()),
                 fileSample (snap.getFullPathName()));
    writePreset (source.presets.getChildFile ("B Embedded.preset"),
                 embeddedSample ("/no/longer/Embedded Click.wav", embedded), fileSample (deep.getFullPathName()));
    writePreset (source.presets.getChildFile ("C Backup.preset"),
                 fileSample ("/no/longer/Gone.wav", "Backups/Gone.wav"));
    (void) source.presets.getChildFile ("F Broken.preset").replaceWithText ("<VELLMARK><float");
    writePreset (source.presets.getChildFile ("sub/D Deeper.preset"), fileSample (kick.getFullPathName()));
    writePreset (source.presets.getChildFile ("E Shouting.PRESET"), fileSample (kick.getFullPathName()));
    (void) source.presets.getChildFile ("notes.txt").replaceWithText ("not a preset");

    auto request = source.request();
    request.picture = makePicture (100, 100);
    RecordingReporter reporter;
    const auto result = PackBuilder::build (request, reporter);

    ASSERT_EQ (result.status, Status::built) << result.error;
    const auto out = source.destination;
    // Two reports: C has no second sample, so its attack2_file is named as missing, and F cannot
    // be read.
    EXPECT_EQ (reporter.titles, juce::StringArray ({ "Error", "Error in loading preset - ignoring - " }));
    EXPECT_EQ (reporter.texts[0], "Attack sample file () not found for preset file C Backup. The preset will be "
                                  "included anyway but this pack may have a problem. attack2_file");
    EXPECT_TRUE (reporter.texts[1].startsWith ("Invalid preset file ")) << reporter.texts[1];
    EXPECT_EQ (result.presetsIncluded, 3);
    // The single missing sample is C's absent attack2_file.
    EXPECT_EQ (result.samplesMissing, 1);

    // Texts with CR LF, the name and artist, the picture.
    EXPECT_EQ (out.getChildFile ("readme.txt").loadFileAsString(), "Line one\r\nLine two\r\nLine three\r\nEnd");
    EXPECT_EQ (out.getChildFile ("thudmor1.txt").loadFileAsString(), "Drum Pack\r\nAnn Artist");
    const auto png = juce::ImageFileFormat::loadFrom (out.getChildFile ("image.png"));
    EXPECT_EQ (png.getBounds(), juce::Rectangle<int> (100, 100));

    // One WAV per sample, 16-bit stereo at the sample's own rate.
    const auto samples = out.getChildFile ("attack_samples");
    struct Expected
    {
        const char* file;
        double rate;
        int frames;
    };
    // Every sample, whatever its source, becomes 16-bit stereo at its own rate with its frame
    // count kept. The AIFF becomes Deep.wav, and the embedded audio takes the file name from its
    // stored path.
    for (const auto& e : { Expected{ "Kick.wav", 44100, 2000 }, Expected{ "Snap48.wav", 48000, 2000 },
                           Expected{ "Embedded Click.wav", 22050, 2000 }, Expected{ "Deep.wav", 96000, 3000 },
                           Expected{ "Gone.wav", 44100, 2000 } })
    {
        SCOPED_TRACE (e.file);
        const auto wav = readWav (samples.getChildFile (e.file));
        ASSERT_TRUE (wav.has_value());
        EXPECT_EQ (wav->rate, e.rate);
        EXPECT_EQ (wav->channels, 2);
        EXPECT_EQ (wav->bits, 16);
        EXPECT_EQ (wav->audio.getNumSamples(), e.frames);
    }
    // Five sample references (two in A, two in B, one in C) give five files.
    EXPECT_EQ (samples.findChildFiles (juce::File::findFiles, false).size(), 5);
    const auto kickWav = readWav (samples.getChildFile ("Kick.wav"));
    // The converted kick still has a peak above 0.4 rather than near silence.
    EXPECT_GT (kickWav->audio.getMagnitude (0, 0, 2000), 0.4f);
    // A mono source is copied unchanged to both channels.
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ (kickWav->audio.getSample (0, i), kickWav->audio.getSample (1, i));

    // The presets point into the pack; embedded audio stays embedded.
    const auto presets = out.getChildFile ("presets");
    // Three presets; D and E are not in the pack.
    EXPECT_EQ (presets.findChildFiles (juce::File::findFiles, false).size(), 3);
    EXPECT_EQ (storedName (presets.getChildFile ("A Kick.preset"), "attack_file"),
               samples.getChildFile ("Kick.wav").getFullPathName());
    EXPECT_EQ (storedName (presets.getChildFile ("A Kick.preset"), "attack2_file"),
               samples.getChildFile ("Snap48.wav").getFullPathName());
    EXPECT_EQ (storedName (presets.getChildFile ("B Embedded.preset"), "attack2_file"),
               samples.getChildFile ("Deep.wav").getFullPathName());
    EXPECT_EQ (storedName (presets.getChildFile ("C Backup.preset"), "attack_file"),
               samples.getChildFile ("Gone.wav").getFullPathName());
    PresetFile withEmbedded;
    ASSERT_TRUE (withEmbedded.read (presets.getChildFile ("B Embedded.preset").getFullPathName()));
    // Embedded audio stays as text rather than being replaced by a file name.
    EXPECT_EQ (withEmbedded.getDataEntry ("attack_file")->getChildByName ("data")->getAllSubText(), embedded);

    // The bank starts on the first sample by name and carries the picture.
    const auto bankFile = out.getChildFile ("attack_presets/Drum Pack.preset");
    // Deep.wav comes first by name among the five samples, so the bank starts on it.
    EXPECT_EQ (storedName (bankFile, "attack_file"), samples.getChildFile ("Deep.wav").getFullPathName());
    PresetFile bank;
    ASSERT_TRUE (bank.read (bankFile.getFullPathName()));
    EXPECT_TRUE (bank.getImage().isValid());
    EXPECT_EQ (bank.getXml().getChildByName ("float")->getDoubleAttribute ("attack_decay"), 800.0);
    EXPECT_TRUE (result.bankMade);

    // The archive: everything of the pack, each entry stored.
    EXPECT_EQ (result.archive, out.getChildFile ("Drum Pack.thd"));
    // Only the .thd archive is left; no .zip remains in the destination.
    EXPECT_FALSE (out.getChildFile ("Drum Pack.zip").exists());
    // Twelve entries, each with method 0 (stored, not compressed).
    const std::map<juce::String, int> expected = {
        { "readme.txt", 0 },
        { "thudmor1.txt", 0 },
        { "image.png", 0 },
        { "attack_presets/Drum Pack.preset", 0 },
        { "presets/A Kick.preset", 0 },
        { "presets/B Embedded.preset", 0 },
        { "presets/C Backup.preset", 0 },
        { "attack_samples/Deep.wav", 0 },
        { "attack_samples/Embedded Click.wav", 0 },
        { "attack_samples/Gone.wav", 0 },
        { "attack_samples/Kick.wav", 0 },
        { "attack_samples/Snap48.wav", 0 },
    };
    EXPECT_EQ (entryMethods (result.archive), expected);
}

TEST (PackBuilder, SamplesSharingANameBothGetInAndASharedSampleIsWrittenOnce)
{
    const SourceFixture source;
    // Two different samples that share the name Kick.wav: one at 200 Hz, one at 3000 Hz.
    const auto low = source.librarySample ("one/Kick.wav", 44100, 1, 16, 200);
    const auto high = source.librarySample ("two/Kick.wav", 44100, 1, 16, 3000);
    writePreset (source.presets.getChildFile ("P1.preset"), fileSample (low.getFullPathName()));
    writePreset (source.presets.getChildFile ("P2.preset"), fileSample (high.getFullPathName()));
    writePreset (source.presets.getChildFile ("P3.preset"), fileSample (low.getFullPathName()));

    RecordingReporter reporter;
    const auto result = PackBuilder::build (source.request(), reporter);

    ASSERT_EQ (result.status, Status::built);
    const auto samples = source.destination.getChildFile ("attack_samples");
    const auto presets = source.destination.getChildFile ("presets");
    // Two files: the second Kick.wav is written as "Kick (2).wav", and P3 reuses the first rather
    // than adding a third.
    EXPECT_EQ (samples.findChildFiles (juce::File::findFiles, false).size(), 2);
    EXPECT_EQ (storedName (presets.getChildFile ("P1.preset"), "attack_file"),
               samples.getChildFile ("Kick.wav").getFullPathName());
    EXPECT_EQ (storedName (presets.getChildFile ("P2.preset"), "attack_file"),
               samples.getChildFile ("Kick (2).wav").getFullPathName());
    EXPECT_EQ (storedName (presets.getChildFile ("P3.preset"), "attack_file"),
               samples.getChildFile ("Kick.wav").getFullPathName());

    AudioSampleFile first, second;
    ASSERT_TRUE (first.loadFile (samples.getChildFile ("Kick.wav")));
    ASSERT_TRUE (second.loadFile (samples.getChildFile ("Kick (2).wav")));
    AudioSampleFile original;
    ASSERT_TRUE (original.loadFile (high));
    // Kick (2).wav holds the 3000 Hz sample's audio and differs from Kick.wav.
    EXPECT_EQ (second.getAudio().getSample (0, 10), original.getAudio().getSample (0, 10));
    EXPECT_NE (first.getAudio().getSample (0, 10), second.getAudio().getSample (0, 10));
}

// Files the destination holds already are replaced whole (no stale tail of an older, longer
// file), and only the pack goes into the archive.
TEST (PackBuilder, RebuildingReplacesFilesWholeAndPacksOnlyThePack)
{
    const SourceFixture source;
    writePreset (source.presets.getChildFile ("P1.preset"),
                 fileSample (source.librarySample ("Kick.wav", 44100, 1, 16, 200).getFullPathName()));
    const auto out = source.destination;
    // 1 MB of zeros, placed wherever the build will write, to reveal any stale tail left behind.
    const juce::MemoryBlock junk (1 << 20, true);
    for (const auto* stale : { "attack_samples/Kick.wav", "image.png", "Drum Pack.thd", "Drum Pack.zip" })
    {
        (void) out.getChildFile (stale).getParentDirectory().createDirectory();
        (void) out.getChildFile (stale).replaceWithData (junk.getData(), junk.getSize());
    }
    (void) out.getChildFile ("notes.txt").replaceWithText ("the designer's own notes");

    RecordingReporter reporter;
    const auto result = PackBuilder::build (source.request(), reporter);

    ASSERT_EQ (result.status, Status::built) << result.error;
    AudioSampleFile kick;
    ASSERT_TRUE (kick.loadFile (source.library.getChildFile ("Kick.wav")));
    // The sample's size equals a fresh encoding, so none of the junk's tail remains.
    EXPECT_EQ ((size_t) out.getChildFile ("attack_samples/Kick.wav").getSize(),
               PackSampleWriter::encode (kick.getAudio(), kick.getSampleRate()).getSize());
    // With no picture in the request, image.png is still written, but empty.
    EXPECT_EQ (out.getChildFile ("image.png").getSize(), 0);
    EXPECT_FALSE (out.getChildFile ("Drum Pack.zip").exists());
    // A file the build does not make is left as it was.
    EXPECT_EQ (out.getChildFile ("notes.txt").loadFileAsString(), "the designer's own notes");

    const auto methods = entryMethods (result.archive);
    // Six entries: readme.txt, thudmor1.txt, image.png, the bank, presets/P1.preset and
    // attack_samples/Kick.wav. Neither notes.txt nor the old archive is included.
    EXPECT_EQ (methods.size(), 6u);
    EXPECT_EQ (methods.count ("notes.txt"), 0u);
    EXPECT_EQ (methods.count ("Drum Pack.thd"), 0u);
    juce::ZipFile zip (result.archive);
    // JUCE's own reader sees the same six entries.
    EXPECT_EQ (zip.getNumEntries(), 6);
}

TEST (PackBuilder, APackWithoutSamplesHasNoBankAndDoesNotInstall)
{
    const SourceFixture source;
    // A preset with no sample entries at all.
    writePreset (source.presets.getChildFile ("Silent.preset"), std::nullopt);

    RecordingReporter reporter;
    const auto result = PackBuilder::build (source.request(), reporter);

    ASSERT_EQ (result.status, Status::built);
    EXPECT_FALSE (result.bankMade);
    // No bank is made, because makeAttackBank finds no WAV or AIFF file in the samples folder.
    EXPECT_TRUE (reporter.texts.contains ("No WAV or AIFF files found (in folder "
                                          + source.destination.getChildFile ("attack_samples").getFullPathName()
                                          + ")"));
    for (const auto& [name, method] : entryMethods (result.archive))
        EXPECT_FALSE (name.startsWith ("attack_samples")) << name;

    const PackSandbox sandbox;
    const auto dialogue = std::make_shared<ScriptedPackDialogue>();
    // A pack without attack_samples is refused as corrupt, as in the archive safety tests.
    EXPECT_EQ (sandbox.install (result.archive, dialogue).status, PresetPack::Outcome::Status::failed);
    EXPECT_EQ (dialogue->notices, juce::StringArray ("Add-on pack is corrupt. Speak to the provider of your pack."));
}

TEST (AttackBankMaker, NamesTheFirstWaveOrAiffFileOfAFolderOrTheFileItself)
{
    const ScopedTestFolder folder ("bank-maker");
    const auto samples = folder.get().getChildFile ("Kicks");
    // Empty files are enough, since only names are compared. The text and FLAC files sort before
    // the audio files but are not candidates.
    for (const auto* name : { "b.wav", "A.aif", "c.aiff", "0 notes.txt", "00.flac" })
        (void) samples.getChildFile (name).create();
    const auto bank = folder.get().getChildFile ("Kicks.preset");

    EXPECT_EQ (makeAttackBank (samples, bank), "");
    PresetFile made;
    ASSERT_TRUE (made.read (bank.getFullPathName()));
    // "A.aif" comes first among the WAV and AIFF names, so the bank names it.
    EXPECT_EQ (storedName (bank, "attack_file"), samples.getChildFile ("A.aif").getFullPathName());
    // The bank names its sample by path and embeds no audio.
    EXPECT_EQ (made.getDataEntry ("attack_file")->getChildByName ("data"), nullptr);
    const auto* values = made.getXml().getChildByName ("float");
    ASSERT_NE (values, nullptr);
    // The values a new bank starts with.
    EXPECT_EQ (values->getDoubleAttribute ("attack_attack"), 1.0);
    EXPECT_EQ (values->getDoubleAttribute ("attack_highpass"), 100.0);
    EXPECT_EQ (values->getDoubleAttribute ("attack_decay"), 800.0);
    EXPECT_EQ (values->getDoubleAttribute ("tweaks_attackpitch"), 0.0);

    // Given a single file, the bank names that file.
    EXPECT_EQ (makeAttackBank (samples.getChildFile ("b.wav"), bank), "");
    EXPECT_EQ (storedName (bank, "attack_file"), samples.getChildFile ("b.wav").getFullPathName());

    const auto other = folder.get().getChildFile ("other.preset");
    // A file in another audio format gets an error message and no bank.
    EXPECT_EQ (makeAttackBank (samples.getChildFile ("00.flac"), other), "Not a supported audio file 00.flac");
    const auto empty = folder.get().getChildFile ("Empty");
    (void) empty.createDirectory();
    EXPECT_EQ (makeAttackBank (empty, other), "No WAV or AIFF files found (in folder " + empty.getFullPathName() + ")");
    // Neither failure writes the bank file.
    EXPECT_FALSE (other.exists());
}
