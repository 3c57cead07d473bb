/*
 * Tests saving and restoring the processor's state. renderNote prepares a processor, loads its
 * samples, plays one note and collects the blocks, so two processors can be compared sample by
 * sample. changeEverything moves every parameter and a name entry away from their defaults, so a
 * round trip shows what travelled. The tests cover a full round trip into a second instance, and
 * factory sample paths saved relative to the factory folder and resolved against another. They
 * also cover damaged or foreign blobs that leave values unchanged and log errors, blob text that
 * is not UTF-8, and an empty blob that flags sample data as changed for each consumer.
 */
#include "common/LogCapture.h"
#include "common/TestEnvironment.h"
#include "core/StateDocument.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "support/Folders.h"

#include <gtest/gtest.h>

namespace
{
constexpr double sampleRate = 44100.0;
constexpr int blockSize = 256;

// Prepares on every call, so each processor starts its note from the same prepared state.
juce::AudioBuffer<float> renderNote (VellmarkKick7702AudioProcessor& processor, int numBlocks)
{
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);
    // The attack samples are decoded now rather than whenever the loader thread gets to them.
    processor.getEngine().loadSamplesNow (KickEngine::live);
    // Two channels: only the main bus is collected.
    juce::AudioBuffer<float> all (2, numBlocks * blockSize), block (2, blockSize);
    for (int b = 0; b < numBlocks; ++b)
    {
        juce::MidiBuffer midi;
        if (b == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100), 3);
        processor.processBlock (block, midi);
        for (int c = 0; c < 2; ++c)
            all.copyFrom (c, b * blockSize, block, c, 0, blockSize);
    }
    return all;
}

// Values in parameter-number order, so that two stores compare as vectors.
std::vector<float> valuesOf (const ProcessorParameterStore& store)
{
    std::vector<float> values;
    for (int n = 0; n < Param::count; ++n)
        values.push_back (store.getValue (n));
    return values;
}

void changeEverything (ProcessorParameterStore& store)
{
    for (int n = 0; n < Param::count; ++n)
        store.setValue (n, store.getMinimum (n)
                               + (store.getMaximum (n) - store.getMinimum (n)) * (0.1f + 0.02f * (float) n));
    // Level and the body switch then get fixed values, replacing what the loop set.
    store.setValue (Param::masterLevel, 0.5f);
    store.setValue (Param::bodyBody, 1.0f);

    // A non-parameter entry that the round trip must carry as well.
    juce::XmlElement name ("preset_name_all");
    name.addTextElement ("Round Trip");
    store.setNonParameterData (name);
}
} // namespace

TEST (ProcessorState, SavedStateRestoresParametersDataModeAndSoundInASecondInstance)
{
    VellmarkKick7702AudioProcessor first;
    changeEverything (first.getParameterStore());
    first.getParameterStore().setCompatibilityMode (1);

    juce::MemoryBlock blob;
    first.getStateInformation (blob);
    // The blob must hold more than its eight header bytes.
    ASSERT_GT (blob.getSize(), 9u);
    // The first four bytes are the magic text.
    EXPECT_EQ (juce::String::fromUTF8 (static_cast<const char*> (blob.getData()), 4), "VC2!");

    VellmarkKick7702AudioProcessor second;
    second.setStateInformation (blob.getData(), (int) blob.getSize());

    // Values travel as text with six significant digits.
    const auto restored = valuesOf (second.getParameterStore());
    const auto original = valuesOf (first.getParameterStore());
    // The tolerance is relative, so a value of 0 must come back exactly.
    for (size_t n = 0; n < original.size(); ++n)
        EXPECT_NEAR (restored[n], original[n], std::abs (original[n]) * 1.0e-5f) << Param::keys[n];
    EXPECT_EQ (second.getParameterStore().getCompatibilityMode(), 1);
    // Restoring mode 1 also clears the flag for the latest mode.
    EXPECT_FALSE (second.getParameterStore().isLatestCompatibilityMode.load());
    EXPECT_TRUE (second.getParameterStore().getAllNonParameterDataCopy()->isEquivalentTo (
        first.getParameterStore().getAllNonParameterDataCopy().get(), false));

    // With the same state applied to both, the next note renders identically.
    first.setStateInformation (blob.getData(), (int) blob.getSize());
    // Once both processors have read the same text, their values are equal exactly.
    EXPECT_EQ (valuesOf (first.getParameterStore()), restored);
    const auto a = renderNote (first, 100);
    const auto b = renderNote (second, 100);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << "channel " << c << " sample " << i;
}

// A state names the factory's samples relative to the factory folder, as the preset files do,
// so that a project or a host preset plays them from wherever the factory content is
// installed; a sample from anywhere else keeps its full path.
TEST (ProcessorState, FactorySamplesTravelRelativeToWhereverTheFactoryIsInstalled)
{
    // The factory folder comes from a build definition.
    const juce::File factory (THUDMOR_FACTORY_DIR);
    const ScopedTestFolder elsewhere ("elsewhere");
    const auto ownSample = elsewhere.get().getChildFile ("My Snap.wav");
    // Copies a factory sample outside the factory folder, so it counts as the user's own.
    ASSERT_TRUE (factory.getChildFile ("Samples/Snaps")
                     .findChildFiles (juce::File::findFiles, false, "*.wav")
                     .getFirst()
                     .copyFileTo (ownSample));

    VellmarkKick7702AudioProcessor first;
    auto& presets = first.getPresetStore ("main", true);
    presets.setParameterStore (&first.getParameterStore());
    presets.setPresetGroup ("all");
    // The preset fills attack_file with a factory sample.
    ASSERT_TRUE (presets.loadByName ("Techno.preset/Rumble"));
    juce::XmlElement own ("attack2_file");
    own.createNewChildElement ("file")->setAttribute ("name", ownSample.getFullPathName());
    first.getParameterStore().setNonParameterData (own);
    first.getParameterStore().setValue (Param::attackEnable2, 1.0f);

    juce::MemoryBlock blob;
    first.getStateInformation (blob);
    const auto saved = readStateBlob (blob.getData(), (int) blob.getSize());
    ASSERT_NE (saved, nullptr);
    const auto nameIn = [] (const juce::XmlElement& data, const char* key)
    { return data.getChildByName (key)->getChildByName ("file")->getStringAttribute ("name"); };
    // The factory sample is saved under the $FACTORY_DIR prefix.
    EXPECT_EQ (nameIn (*saved->getChildByName ("data"), "attack_file"), "$FACTORY_DIR/Samples/Clicks/05 Hard.wav");
    EXPECT_EQ (nameIn (*saved->getChildByName ("data"), "attack2_file"), ownSample.getFullPathName());

    // The same content installed in another folder.
    const auto installed = elsewhere.get().getChildFile ("share/Vellmark/Thudmor");
    ASSERT_TRUE (installed.getParentDirectory().createDirectory().wasOk());
    // A link to the factory folder, so the same content appears at another path.
    ASSERT_TRUE (factory.createSymbolicLink (installed, true));
    // From here on, $FACTORY_DIR resolves to the linked folder.
    setFactoryFolderOverride (installed);
    VellmarkKick7702AudioProcessor second;
    second.setStateInformation (blob.getData(), (int) blob.getSize());
    const auto restored = second.getParameterStore().getAllNonParameterDataCopy();
    // The relative name now resolves inside the linked folder, while the user's sample keeps its
    // path.
    EXPECT_EQ (nameIn (*restored, "attack_file"), installed.getFullPathName() + "/Samples/Clicks/05 Hard.wav");
    EXPECT_EQ (nameIn (*restored, "attack2_file"), ownSample.getFullPathName());

    const auto a = renderNote (first, 100);
    const auto b = renderNote (second, 100);
    // The override is reset before any ASSERT, since a failing ASSERT returns from the test and
    // would leave the override in place.
    setFactoryFolderOverride (factory);
    // The note must be audible for the equality below to mean anything.
    EXPECT_GT (a.getMagnitude (0, 0, a.getNumSamples()), 0.1f);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            ASSERT_EQ (a.getSample (c, i), b.getSample (c, i)) << "channel " << c << " sample " << i;
}

TEST (ProcessorState, DamagedBlobsChangeNoParameterAndAreLogged)
{
    VellmarkKick7702AudioProcessor processor;
    auto& store = processor.getParameterStore();
    changeEverything (store);
    juce::MemoryBlock good;
    processor.getStateInformation (good);
    // Settle every value on its six-digit text form, which is what a valid blob restores.
    processor.setStateInformation (good.getData(), (int) good.getSize());
    const auto before = valuesOf (store);

    // Copies the good blob and writes length into bytes 4 to 7, low byte first. For example, -5
    // becomes 0xFFFFFFFB, written as FB FF FF FF.
    const auto blobWithLength = [&good] (juce::int32 length)
    {
        juce::MemoryBlock blob (good);
        auto* bytes = static_cast<juce::uint8*> (blob.getData());
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = (juce::uint8) ((juce::uint32) length >> (8 * i));
        return blob;
    };
    const auto bytesOf = [] (const std::string& s) { return juce::MemoryBlock (s.data(), s.size()); };

    // After the magic, a length and 100000 unclosed nested elements.
    std::string deep = "VC2!";
    deep += std::string ("\xff\xff\xff\x7f", 4);
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";

    const std::vector<std::pair<const char*, juce::MemoryBlock>> cases{
        { "empty", {} },
        { "eight bytes", juce::MemoryBlock (good.getData(), 8) },
        { "wrong magic", bytesOf ("XXXX\x10\0\0\0<VELLMARK/>\0") },
        { "negative length", blobWithLength (-5) },
        { "zero length", blobWithLength (0) },
        { "truncated", juce::MemoryBlock (good.getData(), good.getSize() / 2) },
        { "not xml", bytesOf (std::string ("VC2!\x09\0\0\0not xml!!\0", 18)) },
        { "nested 100000 deep", bytesOf (deep) },
    };

    LogCapture log;
    for (const auto& [name, blob] : cases)
    {
        // Each case's log check looks only at lines written after this mark.
        log.mark();
        // An empty blob still arrives as a pointer; only a null pointer is ignored.
        const void* data = blob.getSize() > 0 ? blob.getData() : "";
        processor.setStateInformation (data, (int) blob.getSize());
        EXPECT_EQ (valuesOf (store), before) << name;
        // Every damaged case is expected to log this same error line.
        EXPECT_TRUE (log.contains ("setStateInformationFromXml", "ERROR", "called with null pointer")) << name;
    }

    // A length beyond the data is limited to the data: the state still applies.
    log.mark();
    // 0x7fffffff is the largest int32, far beyond the blob's size.
    const auto huge = blobWithLength (0x7fffffff);
    processor.setStateInformation (huge.getData(), (int) huge.getSize());
    EXPECT_EQ (valuesOf (store), before);
    EXPECT_FALSE (log.contains ("setStateInformationFromXml", "ERROR", "called with null pointer"));

    // A blob of another document applies nothing either.
    log.mark();
    juce::MemoryBlock foreign;
    // A well-formed blob whose root element has another name.
    writeStateBlob (juce::XmlElement ("SOMETHINGELSE"), foreign);
    processor.setStateInformation (foreign.getData(), (int) foreign.getSize());
    EXPECT_EQ (valuesOf (store), before);
    EXPECT_TRUE (log.contains ("setStateInformationFromXml", "ERROR", "Invalid XML; VELLMARK tag not found"));

    processor.setStateInformation (nullptr, 100); // ignored
    EXPECT_EQ (valuesOf (store), before);
}

// Hosts hand back whatever bytes they stored. Text that is not UTF-8 (a name typed in a
// legacy code page, a damaged blob ending inside a multi-byte character) is read as
// Windows-1252 rather than walked past its end.
TEST (ProcessorState, BlobTextThatIsNotUtf8IsReadAsWindows1252)
{
    // Writes the magic as an int, then the text's length, the text and a closing zero byte. JUCE's
    // writeInt writes little-endian.
    const auto blobOf = [] (const std::string& text)
    {
        juce::MemoryBlock blob;
        juce::MemoryOutputStream out (blob, false);
        out.writeInt (0x21324356);
        out.writeInt ((int) text.size());
        out.write (text.data(), text.size());
        out.writeByte (0);
        return blob;
    };

    const auto named =
        blobOf ("<VELLMARK><float body_decay=\"321\"/><preset_name_all>Caf\xe9</preset_name_all></VELLMARK>");
    const auto document = readStateBlob (named.getData(), (int) named.getSize());
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getChildByName ("float")->getDoubleAttribute ("body_decay"), 321.0);
    // In Windows-1252 that byte is é, which UTF-8 stores as C3 A9.
    EXPECT_EQ (document->getChildByName ("preset_name_all")->getAllSubText(), juce::CharPointer_UTF8 ("Caf\xc3\xa9"));

    // Lead bytes that claim more bytes than the text holds.
    for (const auto* tail : { "\xff", "\xf0\x9f", "\xc3" })
    {
        // The text ends inside an attribute value with a lead byte whose following bytes are
        // missing; reading it gives null.
        const auto damaged = blobOf (std::string ("<VELLMARK><float body_decay=\"1\" x=\"") + tail);
        EXPECT_EQ (readStateBlob (damaged.getData(), (int) damaged.getSize()), nullptr) << tail;
    }
}

TEST (ProcessorState, EmptyBlobMarksTheSampleDataChangedForEveryConsumer)
{
    VellmarkKick7702AudioProcessor processor;
    auto& store = processor.getParameterStore();
    juce::XmlElement entry ("attack_file");
    // An empty entry that the store records under attack_file.
    store.setNonParameterData (entry);
    for (int consumer = 0; consumer < 3; ++consumer)
        (void) store.takeDataChanged ("attack_file", consumer);

    // A non-null pointer with size 0.
    processor.setStateInformation ("", 0);
    for (int consumer = 0; consumer < 3; ++consumer)
    {
        EXPECT_TRUE (store.takeDataChanged ("attack_file", consumer));
        // Each consumer sees the change once; the second take finds it cleared.
        EXPECT_FALSE (store.takeDataChanged ("attack_file", consumer));
    }
}
