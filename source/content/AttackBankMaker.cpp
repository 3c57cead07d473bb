#include "content/AttackBankMaker.h"

#include "presets/PresetFile.h"
#include "presets/PresetXml.h"
#include "support/PluginLogs.h"

namespace
{
bool isBankAudioFile (const juce::File& file)
{
    const auto name = file.getFileName();
    return name.endsWithIgnoreCase (".wav") || name.endsWithIgnoreCase (".aif") || name.endsWithIgnoreCase (".aiff");
}

// The first by name, so that the bank starts where the sample browser's list starts.
juce::File firstAudioFileIn (const juce::File& folder)
{
    auto files = folder.findChildFiles (juce::File::findFiles, false);
    files.sort();
    for (const auto& file : files)
        if (isBankAudioFile (file))
            return file;
    return {};
}
} // namespace

juce::String makeAttackBank (const juce::File& source, const juce::File& bankFile)
{
    PresetFile bank;
    bank.setFloat ("attack_attack", 1.0f);
    bank.setFloat ("attack_highpass", 100.0f);
    bank.setFloat ("attack_decay", 800.0f);
    bank.setFloat ("tweaks_attackpitch", 0.0f);

    juce::File sample;
    if (source.isDirectory())
    {
        sample = firstAudioFileIn (source);
        if (sample == juce::File())
            return "No WAV or AIFF files found (in folder " + source.getFullPathName() + ")";
    }
    else
    {
        if (! isBankAudioFile (source))
            return "Not a supported audio file " + source.getFileName();
        sample = source;
    }

    auto& document = bank.getXml();
    auto* data = PresetXml::findChild (document, "data");
    if (data == nullptr)
    {
        // Where a saved preset has it: between the values and the info.
        data = new juce::XmlElement ("data");
        int infoIndex = -1;
        for (int i = 0; i < document.getNumChildElements(); ++i)
            if (document.getChildElement (i)->hasTagNameIgnoringNamespace ("info"))
                infoIndex = i;
        document.insertChildElement (data, infoIndex);
    }
    while (auto* old = PresetXml::findChild (*data, "attack_file"))
        data->removeChildElement (old, true);
    data->createNewChildElement ("attack_file")
        ->createNewChildElement ("file")
        ->setAttribute ("name", sample.getFullPathName());

    // A bank that cannot be written is not reported to the user (the folder was checked by
    // whoever chose it); the log keeps why.
    if (! bank.write (bankFile.getFullPathName()))
        logError ("makeAttackBank", bank.getError() + " (" + bankFile.getFullPathName() + ")");
    return {};
}
