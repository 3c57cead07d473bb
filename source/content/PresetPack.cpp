/*
 * Carries one pack installation through a chain of steps tied together by callbacks. start unpacks
 * and checks the pack and asks to install; afterConfirmation copies the samples and installs the
 * attack banks; installMainPresets installs the main presets; finish reports. Each callback holds
 * a shared_ptr to the installation, which therefore lives as long as a question is open; if the
 * dialogue drops a callback unanswered, the destructor reports a refusal. finish acts only the
 * first time it is called: it removes the temporary folder, tells any notice and calls the
 * completion. The overwrite flag, once set, carries over from the attack banks to the main
 * presets.
 */
#include "content/PresetPack.h"

#include "content/PackPicture.h"
#include "engine/AudioSampleFile.h"
#include "presets/PresetFile.h"
#include "support/Folders.h"
#include "support/PluginLogs.h"

namespace
{
using Status = PresetPack::Outcome::Status;

// The preset keys that name attack samples; each is pointed at the installed copy of its sample.
constexpr const char* sampleKeys[] = { "attack_file", "attack2_file" };

juce::Array<juce::File> presetsBelow (const juce::File& folder)
{
    juce::Array<juce::File> presets;
    // Directories are listed too and then dropped, so a folder whose name ends in ".preset" is
    // never taken for a preset.
    for (const auto& entry :
         juce::RangedDirectoryIterator (folder, true, "*.preset", juce::File::findFilesAndDirectories))
        if (! entry.isDirectory())
            presets.add (entry.getFile());
    // The order decides which of two presets with the same name meets the other.
    presets.sort();
    return presets;
}

juce::StringArray presetNamesBelow (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& preset : presetsBelow (folder))
        names.add (preset.getFileNameWithoutExtension());
    return names;
}

juce::StringArray fileNamesBelow (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFiles))
        names.add (entry.getFile().getRelativePathFrom (folder));
    // The names are sorted ignoring case.
    names.sort (true);
    return names;
}
} // namespace

PresetPack::PresetPack (std::shared_ptr<PackInstallDialogue> dialogueToUse, Completion completion)
    : dialogue (std::move (dialogueToUse))
    , onFinished (std::move (completion))
{
    translator.setSampleEmbedder (&AudioSampleFile::fileToEmbeddedText);
}

PresetPack::~PresetPack()
{
    // A question that was never answered ends the installation as a refusal.
    if (! finished && onFinished != nullptr)
    {
        // Whatever the outcome held so far, it is reported as declined.
        outcome.status = Status::declined;
        onFinished (outcome);
    }
}

void PresetPack::install (const juce::File& packFile, std::shared_ptr<PackInstallDialogue> dialogue,
                          Completion onFinished, const PackArchiveLimits& limits)
{
    // Unless start hands the installation to a dialogue callback, the last shared_ptr goes at the
    // end of this statement; finish has then already reported, so the destructor adds nothing.
    std::make_shared<PresetPack> (std::move (dialogue), std::move (onFinished))->start (packFile, limits);
}

juce::String PresetPack::makeQuestion (const PackFormat::Identity& identity)
{
    return "Do you want to install " + identity.name + " (by " + identity.author + ")\n\n";
}

juce::File PresetPack::unpacked (const char* name) const { return temporary->get().getChildFile (name); }

void PresetPack::start (const juce::File& packFile, const PackArchiveLimits& limits)
{
    // finish removes this folder, so it is gone by the time the outcome is reported.
    temporary = std::make_unique<PackFiles::ScopedTemporaryFolder> ("thudmorpack");
    if (! temporary->isValid())
        return finish (Status::failed, "Create temp folder failed " + temporary->getError());
    outcome.unpackFolder = temporary->get();

    const auto result = unpackPackArchive (packFile, temporary->get(), limits);
    // Only these two unpack results stop the installation here; any other result goes on to the
    // layout check.
    if (result.status == PackUnpackResult::Status::notAnArchive)
        return finish (Status::failed, corruptNotice);
    if (result.status == PackUnpackResult::Status::refused)
        return finish (Status::failed, "Install failed: " + result.error);

    using namespace PackFormat;
    // The two preset folders, the samples folder and the readme are required; a missing picture
    // only leaves the offer without one.
    if (! unpacked (attackPresetsFolder).isDirectory() || ! unpacked (attackSamplesFolder).isDirectory()
        || ! unpacked (presetsFolder).isDirectory() || ! unpacked (readmeFile).existsAsFile())
        return finish (Status::failed, corruptNotice);

    PackInstallDialogue::Offer offer;
    // The identity's name later names the installed samples and preset folders.
    offer.identity = outcome.identity = readIdentity (unpacked (markerFile));
    offer.question = makeQuestion (offer.identity);
    offer.description = readDescription (unpacked (readmeFile));
    offer.picture = PackPicture::load (unpacked (pictureFile));
    offer.presets = presetNamesBelow (unpacked (presetsFolder));
    offer.banks = presetNamesBelow (unpacked (attackPresetsFolder));
    offer.samples = fileNamesBelow (unpacked (attackSamplesFolder));

    // The callback holds the installation, keeping it alive until the user answers.
    dialogue->askToInstall (offer,
                            [self = shared_from_this()] (bool install)
                            {
                                if (install)
                                    self->afterConfirmation();
                                else
                                    self->finish (Status::declined, {});
                            });
}

void PresetPack::afterConfirmation()
{
    const auto userData = getUserDataFolder();
    const auto& name = outcome.identity.name;

    // The sounds folder must be usable before the samples are copied below it.
    if (! prepareFolder (userData.getChildFile (PackFormat::soundsFolder)))
        return;
    // Set before any preset is read, because readForInstallation points sample names into this
    // folder.
    samplesTarget = PackFormat::installedSamplesFolder (userData, name);
    if (! unpacked (PackFormat::attackSamplesFolder).copyDirectoryTo (samplesTarget))
        return finish (Status::failed, "Copy to " + samplesTarget.getFullPathName() + " failed.");

    const auto banks = PackFormat::installedPresetsFolder (userData, "attack", name);
    if (! prepareFolder (banks))
        return;
    // Attack banks are installed first; the main presets follow only once every bank is done.
    installPresets (unpacked (PackFormat::attackPresetsFolder), banks,
                    [self = shared_from_this()] { self->installMainPresets(); });
}

void PresetPack::installMainPresets()
{
    const auto mains = PackFormat::installedPresetsFolder (getUserDataFolder(), "main", outcome.identity.name);
    if (! prepareFolder (mains))
        return;
    installPresets (unpacked (PackFormat::presetsFolder), mains,
                    [self = shared_from_this()] { self->finish (Status::installed, successNotice); });
}

bool PresetPack::prepareFolder (const juce::File& folder)
{
    const auto prefix = "The folder " + folder.getFullPathName() + " ";

    // A file with the folder's name blocks the installation.
    if (folder.exists() && ! folder.isDirectory())
    {
        finish (Status::failed, prefix + " cannot be created because a file with this name already exists");
        return false;
    }
    // An existing folder that cannot be written stops the installation before any preset is tried.
    if (folder.exists() && (! folder.hasWriteAccess() || PackFiles::isWriteProtected (folder)))
    {
        finish (Status::failed, prefix
                                    + " is read-only and we need to write to it.  Perhaps you have already installed "
                                      "this pack?  If you need to re-install please delete the original pack first in "
                                      "Explorer/Finder");
        return false;
    }
    if (folder.exists())
        return true;

    if (const auto made = folder.createDirectory(); made.failed())
    {
        finish (Status::failed, prefix + " could not be created:" + made.getErrorMessage());
        return false;
    }
    return true;
}

void PresetPack::installPresets (const juce::File& source, const juce::File& destination, std::function<void()> then)
{
    // The list is shared so that an overwrite callback can resume over the same list.
    installPresetsFrom (std::make_shared<juce::Array<juce::File>> (presetsBelow (source)), 0, destination,
                        std::move (then));
}

void PresetPack::installPresetsFrom (std::shared_ptr<juce::Array<juce::File>> presets, int index,
                                     const juce::File& destination, std::function<void()> then)
{
    // The loop stops at the first preset that cannot be written, asks, and the answer resumes it
    // at the next index.
    for (int i = index; i < presets->size(); ++i)
    {
        const auto source = (*presets)[i];
        std::shared_ptr<PresetFile> preset = readForInstallation (source);
        // An unreadable preset is skipped; the others still go in.
        if (preset == nullptr)
            continue;

        const auto target = destination.getChildFile (source.getFileName());
        // Once overwriting is allowed, an existing target is made writable first, so later presets
        // are replaced without asking again.
        if (overwrite && target.exists())
            PackFiles::restoreOwnerWritePermission (target);
        if (writeReadOnly (*preset, target))
            continue;

        // The loop stops after this call; the callback carries on from i + 1, or ends the
        // installation.
        dialogue->askToOverwrite (overwriteQuestion,
                                  [self = shared_from_this(), presets, i, destination, then, preset, target] (bool yes)
                                  {
                                      if (! yes)
                                          return self->finish (Status::declined, {});

                                      PackFiles::restoreOwnerWritePermission (target);
                                      if (! self->writeReadOnly (*preset, target))
                                          return self->finish (Status::failed,
                                                               "Still failed. Sorry. Check that the target location is "
                                                               "writable, has disk space and so on: "
                                                                   + target.getFullPathName());
                                      // Every later preset, including the main presets, is
                                      // overwritten without asking.
                                      self->overwrite = true;
                                      self->installPresetsFrom (presets, i + 1, destination, then);
                                  });
        return;
    }
    // Reached only when every preset has been handled with no question left open.
    then();
}

std::unique_ptr<PresetFile> PresetPack::readForInstallation (const juce::File& source)
{
    auto preset = std::make_unique<PresetFile> (&translator);
    if (! preset->read (source.getFullPathName()))
    {
        // An empty document would be written in its place; the pack's other presets go on.
        logError ("install", "skipping " + source.getFileName() + ": " + preset->getError());
        return nullptr;
    }

    for (const auto* key : sampleKeys)
    {
        const auto name = preset->getDisplayFileName (key);
        // Names that are empty, "." or ".." are left alone, because they would point at the
        // samples folder or its parent.
        if (preset->getError().isNotEmpty() || name.isEmpty() || name == "." || name == "..")
            continue;
        preset->setDataFileName (key, samplesTarget.getChildFile (name).getFullPathName());
    }
    return preset;
}

bool PresetPack::writeReadOnly (PresetFile& preset, const juce::File& target)
{
    // An installed preset is recognised by its permissions, whoever runs the installation.
    if (PackFiles::isWriteProtected (target))
        return false;
    // A write-protected target returns false here so that the caller asks whether to overwrite.
    if (! preset.write (target.getFullPathName()))
        return false;
    // Clearing the write permissions marks the preset as installed; a later installation meets it
    // as write-protected and asks first.
    PackFiles::clearWritePermissions (target);
    ++outcome.presetsWritten;
    return true;
}

void PresetPack::finish (Status status, const juce::String& notice)
{
    // Later calls, such as a failure reported after the outcome is known, are ignored.
    if (finished)
        return;
    finished = true;

    outcome.status = status;
    outcome.message = notice;
    if (temporary != nullptr)
        temporary->remove();
    // A refusal carries no notice, so nothing is told.
    if (notice.isNotEmpty())
        dialogue->notify (notice);
    if (onFinished != nullptr)
        onFinished (outcome);
}
