/*
 * Builds a pack from factory presets with the pack builder, installs it in a sandbox after the
 * designer's files are deleted, and compares the rendered audio before and after. Each kick is
 * rendered through KickRenderer with one fixed setting, and the references are taken while the
 * designer's sample library still exists. The last step deletes the installed Sounds folder to
 * show that the installed presets really read their samples from there.
 */
#include "content/PackTestSupport.h"
#include "presets/PresetFile.h"
#include "support/Folders.h"
#include "thudmor-render/KickRenderer.h"

#include <gtest/gtest.h>

using namespace packtest;

namespace
{
const KickSettings settings{ 36, 127, 48000, 0.4 };

juce::AudioBuffer<float> renderMain (const juce::File& preset)
{
    KickRenderer renderer;
    const auto error = renderer.loadMainPreset (preset.getFullPathName());
    // An empty error text means the load worked; on failure the test is marked failed but a buffer
    // is still returned.
    EXPECT_EQ (error, "") << preset.getFullPathName();
    return renderer.render (settings);
}

juce::AudioBuffer<float> renderBank (const juce::File& bank)
{
    KickRenderer renderer;
    const auto error = renderer.loadAttackBank (1, bank.getFullPathName());
    EXPECT_EQ (error, "") << bank.getFullPathName();
    return renderer.render (settings);
}

float largestDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // Buffers of different shape return a huge difference, so any tolerance check fails instead of
    // reading out of range.
    if (a.getNumSamples() != b.getNumSamples() || a.getNumChannels() != b.getNumChannels())
        return 1.0e9f;
    float largest = 0.0f;
    for (int c = 0; c < a.getNumChannels(); ++c)
        for (int i = 0; i < a.getNumSamples(); ++i)
            largest = std::max (largest, std::abs (a.getSample (c, i) - b.getSample (c, i)));
    return largest;
}

// A pack holds its samples as 16-bit files: a 24-bit sample comes back within half a step of
// 16 bits (1.5e-5), scaled by the layer's gain and filters. A missing sample differs by far more.
constexpr float sixteenBitTolerance = 1.0e-4f;

// Factory presets whose samples lie in a library of the sound designer's own, by path.
const char* const designerPresets[] = { "Techno.preset/Rumble", "Hard.preset/Dirty Bits", "House.preset/Deep House",
                                        "Subtle.preset/Jazz Kick" };
} // namespace

// A pack built from a sound designer's presets, installed by a user who has none of the
// designer's sample files, plays the kicks the designer heard, with the samples from the
// pack's installed Sounds folder.
TEST (PackRoundTrip, InstalledPresetsPlayTheKicksTheyWereBuiltFrom)
{
    const PackSandbox sandbox;
    const auto factory = getFactoryFolder();
    const auto library = sandbox.root().getChildFile ("designer/Library");
    const auto presets = sandbox.root().getChildFile ("designer/Kicks.preset");
    // The designer's library is a sandbox copy of the factory samples, so deleting it later leaves
    // the pack as the only source.
    ASSERT_TRUE (factory.getChildFile ("Samples").copyDirectoryTo (library));

    std::map<juce::String, juce::AudioBuffer<float>> heard;
    for (const auto* path : designerPresets)
    {
        const auto name = juce::String (path).fromLastOccurrenceOf ("/", false, false);
        const auto text = factory.getChildFile ("Presets/main/" + juce::String (path) + ".preset")
                              .loadFileAsString()
                              .replace ("$FACTORY_DIR/Samples", library.getFullPathName());
        const auto preset = presets.getChildFile (name + ".preset");
        ASSERT_TRUE (preset.getParentDirectory().createDirectory());
        ASSERT_TRUE (preset.replaceWithText (text));
        heard[name] = renderMain (preset);
        // A silent reference would let every comparison pass and void the final check, so each
        // kick must be loud enough.
        ASSERT_GT (heard[name].getMagnitude (0, heard[name].getNumSamples()), 0.1f) << name;
    }

    PackBuildRequest request;
    request.source = presets;
    request.destination = sandbox.root().getChildFile ("designer/Kick Pack");
    request.name = "Kick Pack";
    request.artist = "A Designer";
    request.information = "Four kicks from the factory, free to use.";
    RecordingReporter reporter;
    const auto built = PackBuilder::build (request, reporter);
    ASSERT_EQ (built.status, PackBuildResult::Status::built) << built.error;
    EXPECT_TRUE (reporter.texts.isEmpty()) << reporter.texts.joinIntoString ("\n");
    const auto generatedBank = request.destination.getChildFile ("attack_presets/Kick Pack.preset");
    // Rendered now, while the designer's files still exist, as the reference for the installed
    // bank.
    const auto bankHeard = renderBank (generatedBank);

    // The user has the pack file only.
    const auto pack = sandbox.root().getChildFile ("Downloads/Kick Pack.thd");
    ASSERT_TRUE (pack.getParentDirectory().createDirectory());
    ASSERT_TRUE (built.archive.copyFileTo (pack));
    // From here on the designer's presets and library are gone, so only the pack's content can
    // supply samples.
    ASSERT_TRUE (sandbox.root().getChildFile ("designer").deleteRecursively());

    const auto dialogue = std::make_shared<ScriptedPackDialogue>();
    const auto outcome = sandbox.install (pack, dialogue);
    ASSERT_EQ (outcome.status, PresetPack::Outcome::Status::installed) << outcome.message;
    EXPECT_EQ (dialogue->offers[0].question, "Do you want to install Kick Pack (by A Designer)\n\n");
    EXPECT_EQ (dialogue->offers[0].description, "Four kicks from the factory, free to use.");

    const auto sounds = PackSandbox::userData().getChildFile ("Sounds/Kick Pack");
    const auto installed = PackFormat::installedPresetsFolder (PackSandbox::userData(), "main", "Kick Pack");
    for (const auto& [name, reference] : heard)
    {
        SCOPED_TRACE (name);
        const auto preset = installed.getChildFile (name + ".preset");
        PresetFile file;
        ASSERT_TRUE (file.read (preset.getFullPathName()));
        for (const auto* key : { "attack_file", "attack2_file" })
        {
            const auto* entry = file.getDataEntry (key);
            ASSERT_NE (entry, nullptr);
            // Neither layer may carry its sample inline; both must point at an existing file
            // inside the pack's Sounds folder.
            EXPECT_EQ (entry->getChildByName ("data"), nullptr) << "the sample must come from the file";
            const juce::File sample (entry->getChildByName ("file")->getStringAttribute ("name"));
            EXPECT_TRUE (sample.isAChildOf (sounds) && sample.existsAsFile()) << sample.getFullPathName();
        }
        EXPECT_LT (largestDifference (renderMain (preset), reference), sixteenBitTolerance);
    }

    const auto installedBank = PackFormat::installedPresetsFolder (PackSandbox::userData(), "attack", "Kick Pack")
                                   .getChildFile ("Kick Pack.preset");
    // The installed bank must render exactly as the builder's bank did.
    EXPECT_EQ (largestDifference (renderBank (installedBank), bankHeard), 0.0f);

    // Without the installed samples the kicks are not the same: they did come from there.
    ASSERT_TRUE (sounds.deleteRecursively());
    int differing = 0;
    for (const auto& [name, reference] : heard)
        differing += largestDifference (renderMain (installed.getChildFile (name + ".preset")), reference) > 1.0e-3f;
    EXPECT_EQ (differing, (int) heard.size());
}
