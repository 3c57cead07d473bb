/*
 * Builds the installable add-on content in memory and then writes it as two files. Each additional
 * bank's recipes are rendered to WAV bytes, and each bank gets a preset that points at its first
 * sample. All of these go into one zip, and a configuration text names the banks. The archive is
 * written before the configuration, and the first failure stops the run and returns its message.
 */
#include "AdditionalContent.h"

#include "FactoryBanks.h"
#include "TransientSynth.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <map>

namespace
{
constexpr const char* collection = "Extra Attacks";

// How each bank starts on the attack layer; the user shapes it from there.
struct BankSettings
{
    const char* highpassHz;
    const char* decayMs;
    const char* gain;
};

const std::map<juce::String, BankSettings>& bankSettings()
{
    // A bank missing from this map makes at() in bankPreset throw std::out_of_range.
    static const std::map<juce::String, BankSettings> settings{
        { "Glass", { "300", "150", "0.3" } },
        { "Thumps", { "60", "250", "0.5" } },
        { "Tape Ticks", { "400", "80", "0.45" } },
        { "Shakers", { "800", "200", "0.3" } },
    };
    return settings;
}

juce::MemoryBlock wavBytes (const juce::AudioBuffer<float>& audio, double sampleRate, int bitsPerSample)
{
    juce::MemoryBlock bytes;
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::MemoryOutputStream (bytes, false), sampleRate,
                             (unsigned int) audio.getNumChannels(), bitsPerSample, {}, 0));
    // An empty block is the failure signal, which the caller checks with isEmpty.
    if (writer == nullptr || ! writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples()))
        return {};
    // Destroying the writer finishes the WAV header. The bytes are only complete after this line.
    writer.reset();
    return bytes;
}

// The stored path points where the default user data folder keeps the sample; the backup
// name finds it wherever the user data folder is.
juce::String bankPreset (const BankRecipe& bank)
{
    const auto& settings = bankSettings().at (bank.name);
    // The same relative path is used for both the stored file name and the backup name. The preset
    // takes the bank's first sample, so the bank needs at least one.
    const auto relative =
        juce::String ("Sounds/") + collection + "/" + bank.name + "/" + bank.samples.front().name + ".wav";
    return juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n") + "<VELLMARK>\r\n"
           + "  <float attack_solo=\"0\" attack_highpass=\"" + settings.highpassHz + "\" attack_decay=\""
           + settings.decayMs + "\" attack_gain=\"" + settings.gain + "\"\r\n"
           + "         tweaks_attack2pitch=\"0\" tweaks_attackpitch=\"0\"/>\r\n" + "  <data>\r\n"
           + "    <attack_file>\r\n" + "      <file name=\"~/.local/share/Vellmark/Thudmor/" + relative
           + "\" backup_name=\"" + relative + "\"/>\r\n" + "    </attack_file>\r\n" + "    <preset_name_attack>"
           + bank.name + "</preset_name_attack>\r\n" + "  </data>\r\n"
           + "  <info version=\"1.9.7\" compatibilitymode=\"2\" plugin=\"Thud Mor\"/>\r\n" + "</VELLMARK>\r\n";
}

juce::String configuration()
{
    juce::StringArray names;
    for (const auto& bank : getAdditionalBanks())
        names.add (bank.name);
    // For banks A, B and C, this removes C, leaving "A, B", so listed becomes "A, B and C".
    const auto last = names.strings.removeAndReturn (names.size() - 1);
    const auto listed = names.joinIntoString (", ") + " and " + last;

    return juce::String ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n")
           + "<content>\n"
           // Two lines fit above the install button on the welcome screen.
           + "  <description>More attack banks to layer on the body: " + listed + ".</description>\n" + "  <item>\n"
           + "    <src>" + additionalArchiveName + "</src>\n" + "    <dst type=\"usersettings\"/>\n" + "  </item>\n"
           + "</content>\n";
}

// Entries carry a fixed date, so that the archive depends only on its content.
void addEntry (juce::ZipFile::Builder& zip, const juce::String& path, juce::MemoryBlock bytes)
{
    const juce::Time fixedDate (2026, 0, 1, 12, 0, 0, 0, false);
    // Entries are compressed at level 9, the strongest.
    zip.addEntry (new juce::MemoryInputStream (std::move (bytes)), 9, path, fixedDate);
}

juce::String replaceFile (const juce::File& target, const void* data, size_t size)
{
    // The data goes to a file beside the target and is then moved over it. A failed write
    // therefore leaves the old target in place.
    juce::TemporaryFile temporary (target);
    if (! temporary.getFile().replaceWithData (data, size) || ! temporary.overwriteTargetFileWithTemporary())
        return "cannot write " + target.getFullPathName();
    return {};
}
} // namespace

juce::String writeAdditionalContent (const juce::File& folder)
{
    if (const auto result = folder.createDirectory(); result.failed())
        return "cannot create " + folder.getFullPathName() + ": " + result.getErrorMessage();

    // The whole archive is built in memory, so no file is written until every sample has encoded.
    juce::ZipFile::Builder zip;
    for (const auto& bank : getAdditionalBanks())
    {
        const auto samples = juce::String ("Sounds/") + collection + "/" + bank.name + "/";
        for (const auto& recipe : bank.samples)
        {
            auto bytes = wavBytes (renderTransient (recipe, bank.sampleRate, bank.channels), bank.sampleRate,
                                   bank.bitsPerSample);
            if (bytes.isEmpty())
                return juce::String ("cannot encode ") + recipe.name;
            addEntry (zip, samples + recipe.name + ".wav", std::move (bytes));
        }

        const auto preset = bankPreset (bank);
        addEntry (zip, juce::String ("Presets/attack/") + collection + ".preset/" + bank.name + ".preset",
                  juce::MemoryBlock (preset.toRawUTF8(), preset.getNumBytesAsUTF8()));
    }

    juce::MemoryOutputStream archive;
    if (! zip.writeToStream (archive, nullptr))
        return "cannot build the archive";
    if (auto error =
            replaceFile (folder.getChildFile (additionalArchiveName), archive.getData(), archive.getDataSize());
        error.isNotEmpty())
        return error;

    // Written last, so the configuration only names an archive that has already been written.
    const auto text = configuration();
    return replaceFile (folder.getChildFile ("content.xml"), text.toRawUTF8(), text.getNumBytesAsUTF8());
}
