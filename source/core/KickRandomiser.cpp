#include "core/KickRandomiser.h"

#include "engine/AudioSampleFile.h"
#include "params/ParameterNumbers.h"
#include "params/ProcessorParameterStore.h"
#include "presets/PresetStore.h"
#include "presets/PresetStoreList.h"
#include "support/Folders.h"
#include "support/XmlParsing.h"

#include <cmath>
#include <set>

namespace
{
enum class Spread
{
    linear,
    // Even in octaves or decades: frequencies and times.
    logarithmic
};

struct Range
{
    Param::Number parameter;
    float low, high;
    Spread spread;
};

// The body and its tone. Each line says why its range stops where it does.
constexpr Range bodyRanges[]{
    { Param::bodyAttack, 0.0f, 4.0f, Spread::linear },           // slower fade-ins lose the kick's front
    { Param::bodyHold, 10.0f, 150.0f, Spread::logarithmic },     // longer holds turn the kick into a bass note
    { Param::bodyDecay, 60.0f, 600.0f, Spread::logarithmic },    // from a tight click to a long tail
    { Param::bodyDeep, 0.0f, 15.0f, Spread::linear },            // more drop wobbles the tail
    { Param::bodyCurve, 0.1f, 0.6f, Spread::linear },            // flatter curves sweep like a laser
    { Param::bodyStart, 150.0f, 2000.0f, Spread::logarithmic },  // below: no snap; above: a zap
    { Param::bodyPitchDecay, 5.0f, 60.0f, Spread::logarithmic }, // slower sweeps are toms
    { Param::bodyEnd, 42.0f, 62.0f, Spread::linear },            // the notes most mixes leave room for
    { Param::tweaksToughChirp, 0.6f, 1.2f, Spread::linear }, // the ends of the range bend TOUGH's sweep out of shape
    { Param::tweaksTime, 0.0f, 50.0f, Spread::linear },      // later dips fall into the tail, where they are not heard
    { Param::tweaksWidth, 5.0f, 20.0f, Spread::linear },     // narrower dips click, wider ones swallow the body
    { Param::tweaksCut, 0.0f, 0.5f, Spread::linear },        // deeper cuts split the kick in two
    { Param::tweaksPunch, -0.2f, 0.6f, Spread::linear },     // mostly more punch; much less sounds dull
    { Param::tweaksBodyGain, 0.8f, 1.2f, Spread::linear },   // the body stays the kick's main part
    { Param::tweaksEqGain, -6.0f, 6.0f, Spread::linear },    // a colour, not a new sound
    { Param::tweaksEqFreq, 80.0f, 2500.0f, Spread::logarithmic }, // where a kick's body and knock are
    { Param::tweaksHiShelf, -6.0f, 4.0f, Spread::linear },        // more top hisses
    { Param::waveformDrive, 0.0f, 2.5f, Spread::linear },         // harder drive buries every other setting
    { Param::waveformPhase, 0.0f, 0.25f, Spread::linear },        // from a cosine's click to a sine's soft start
};

// The modes the editor offers, each as likely as the others.
constexpr float bodyModes[]{ 0.0f, 1.0f };                     // ORIG, TOUGH
constexpr float driveModes[]{ 0.0f, 4.0f, 6.0f, 7.0f, 10.0f }; // DIST, DIRTY, WT-C, HUM, CLIPPER

// The attack layers: the second is quieter and brighter, a top layer over the first.
constexpr Range attackRanges[]{
    { Param::attackHighpass, 80.0f, 3000.0f, Spread::logarithmic },   // below: the sample's boom fights the body
    { Param::attackDecay, 5.0f, 120.0f, Spread::logarithmic },        // longer layers are heard as a second sound
    { Param::attackGain, 0.3f, 1.2f, Spread::linear },                // from a hint to the front of the kick
    { Param::tweaksAttackPitch, -7.0f, 7.0f, Spread::linear },        // a fifth either way keeps the sample's character
    { Param::attack2Highpass, 300.0f, 6000.0f, Spread::logarithmic }, // the top layer stays on top
    { Param::attack2Decay, 5.0f, 80.0f, Spread::logarithmic },        // a top layer is short
    { Param::attack2Gain, 0.2f, 1.0f, Spread::linear },               // under the first layer
    { Param::tweaksAttack2Pitch, -12.0f, 12.0f, Spread::linear },     // an octave either way
};

float draw (const Range& range, juce::Random& random)
{
    const auto position = random.nextFloat();
    if (range.spread == Spread::logarithmic)
        return range.low * std::pow (range.high / range.low, position);
    return range.low + position * (range.high - range.low);
}

template <size_t size>
float pick (const float (&choices)[size], juce::Random& random)
{
    return choices[(size_t) random.nextInt ((int) size)];
}

void proposeBody (KickRandomiser::Proposal& proposal, juce::Random& random)
{
    // A body left switched off would make every body proposal silent.
    proposal.values.emplace_back (Param::bodyBody, 1.0f);
    proposal.values.emplace_back (Param::bodyMode, pick (bodyModes, random));
    proposal.values.emplace_back (Param::waveformDriveMode, pick (driveModes, random));
    for (const auto& range : bodyRanges)
        proposal.values.emplace_back (range.parameter, draw (range, random));
}

void proposeAttackLayers (KickRandomiser::Proposal& proposal, juce::Random& random,
                          const juce::Array<juce::File>& sampleFiles)
{
    // The first layer always plays, the second on every other kick; a solo would hide the body.
    proposal.values.emplace_back (Param::attackEnable1, 1.0f);
    proposal.values.emplace_back (Param::attackEnable2, random.nextBool() ? 1.0f : 0.0f);
    proposal.values.emplace_back (Param::attackSolo, 0.0f);
    proposal.values.emplace_back (Param::attack2Solo, 0.0f);
    for (const auto& range : attackRanges)
        proposal.values.emplace_back (range.parameter, draw (range, random));

    if (! sampleFiles.isEmpty())
        for (auto& sample : proposal.samples)
            sample = sampleFiles[random.nextInt (sampleFiles.size())];
}

// The folder of the sample a bank's first layer plays.
juce::File sampleFolderOfBank (const juce::File& bank)
{
    const auto document = parseXmlSafely (bank.loadFileAsString());
    if (document == nullptr)
        return {};
    const auto* data = document->getChildByName ("data");
    const auto* entry = data != nullptr ? data->getChildByName ("attack_file") : nullptr;
    const auto* file = entry != nullptr ? entry->getChildByName ("file") : nullptr;
    if (file == nullptr)
        return {};
    const auto path = expandFactoryDir (file->getStringAttribute ("name"));
    if (! juce::File::isAbsolutePath (path))
        return {};
    return juce::File (path).getParentDirectory();
}
} // namespace

namespace KickRandomiser
{
juce::String stepName (Kind kind)
{
    switch (kind)
    {
        case Kind::body: return "Randomise Body";
        case Kind::attackLayers: return "Randomise Attack Layers";
        case Kind::everything: return "Randomise Everything";
    }
    return "Randomise";
}

Proposal propose (Kind kind, juce::Random& random, const juce::Array<juce::File>& sampleFiles)
{
    Proposal proposal;
    if (kind != Kind::attackLayers)
        proposeBody (proposal, random);
    if (kind != Kind::body)
        proposeAttackLayers (proposal, random, sampleFiles);
    return proposal;
}

juce::Array<juce::File> findBankSamples (const PresetStoreList& stores)
{
    std::set<juce::File> folders;
    for (const auto* store : stores.stores)
    {
        if (store == nullptr || store->getFolder() != "attack")
            continue;
        const juce::File root (store->getRoot());
        if (! root.isDirectory())
            continue;
        for (const auto& bank :
             root.findChildFiles (juce::File::findFiles, true, "*.preset", juce::File::FollowSymlinks::no))
            if (const auto folder = sampleFolderOfBank (bank); folder.isDirectory())
                folders.insert (folder);
    }

    juce::Array<juce::File> samples;
    for (const auto& folder : folders)
        samples.addArray (AudioSampleFile::findSampleFiles (folder));
    samples.sort();
    return samples;
}

void apply (const Proposal& proposal, ProcessorParameterStore& store)
{
    for (const auto& [parameter, value] : proposal.values)
        if (parameter < store.getNumBuiltParameters())
            store.setValue (parameter, value);

    bool samplesSet = false;
    for (size_t layer = 0; layer < proposal.samples.size(); ++layer)
    {
        if (proposal.samples[layer] == juce::File())
            continue;
        juce::XmlElement entry (layer == 0 ? "attack_file" : "attack2_file");
        entry.createNewChildElement ("file")->setAttribute ("name", proposal.samples[layer].getFullPathName());
        store.setNonParameterData (entry);
        samplesSet = true;
    }
    if (samplesSet)
    {
        // The editor shows the new samples as after a restored state.
        store.stateDataReplaced = true;
        store.stateApplied = true;
    }
}
} // namespace KickRandomiser
