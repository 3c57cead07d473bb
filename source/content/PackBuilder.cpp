/*
 * Builds an add-on pack in the destination folder. checkRequest vets the request first; a Build
 * object then creates the folders and writes the readme and marker. It copies each readable main
 * preset, writing its attack samples into the samples folder through one PackSampleWriter. After
 * that it generates an attack bank from that folder, writes the picture, zips the pack's files and
 * renames the zip to the pack extension. All steps update one PackBuildResult: fail() reports,
 * marks it failed and stops run, while preset and sample problems are only reported and counted.
 * Presets must be gathered before makeBank reads the samples folder, and the picture must exist
 * before packedFiles lists it.
 */
#include "content/PackBuilder.h"

#include "content/AttackBankMaker.h"
#include "content/PackFiles.h"
#include "content/PackFormat.h"
#include "content/PackSampleWriter.h"
#include "engine/AudioSampleFile.h"
#include "presets/PresetFile.h"
#include "presets/PresetXml.h"
#include "support/Folders.h"

namespace
{
using Status = PackBuildResult::Status;

// The two data keys a preset may hold an attack sample under; each is gathered on its own, so one
// preset can add zero, one or two samples.
constexpr const char* sampleKeys[] = { "attack_file", "attack2_file" };

class Build
{
public:
    Build (const PackBuildRequest& requestToBuild, PackBuildReporter& reporterToUse)
        : request (requestToBuild)
        , reporter (reporterToUse)
        , folder (request.destination)
        , samples (folder.getChildFile (PackFormat::attackSamplesFolder))
    {
    }

    PackBuildResult run()
    {
        // Short-circuits: a folder that cannot be made skips the texts, and a failed text skips
        // everything after it; fail() has already filled result.
        if (! makeFolders() || ! writeTexts())
            return result;
        addPresets();
        makeBank();
        // Taken once all presets are done, because the single writer served every preset.
        result.samplesWritten = writer.getFilesWritten();
        // The picture is written even without a request picture (as an empty file), because
        // packedFiles always lists it for the archive.
        if (! writePicture() || ! writeArchive())
            return result;
        result.status = Status::built;
        return result;
    }

private:
    // Call sites write `return (fail (...), false)`: the returned copy is discarded, and the
    // report and failed status remain in result.
    PackBuildResult fail (const juce::String& message)
    {
        reporter.report (PackBuilder::errorTitle, message);
        result.status = Status::failed;
        result.error = message;
        return result;
    }

    bool makeFolders()
    {
        // createDirectory accepts a folder that already exists, so only a real creation error ends
        // the build.
        for (const auto& made : { folder, folder.getChildFile (PackFormat::attackPresetsFolder),
                                  folder.getChildFile (PackFormat::presetsFolder), samples })
            if (const auto created = made.createDirectory(); created.failed())
                return (fail ("Could not create folder: " + created.getErrorMessage()), false);
        return true;
    }

    bool writeText (const char* fileName, const juce::String& text)
    {
        const auto target = folder.getChildFile (fileName);
        if (! PackFiles::replaceWithTextCrLf (target, text))
            return (fail ("Could not write " + target.getFullPathName()), false);
        return true;
    }

    bool writeTexts()
    {
        // The marker holds the name on line one and the artist on line two, as
        // PackFormat::parseMarker reads it back; a failed readme skips the marker.
        return writeText (PackFormat::readmeFile, request.information)
               && writeText (PackFormat::markerFile, request.name + "\n" + request.artist);
    }

    // Every main preset directly in the source folder, by name.
    [[nodiscard]] juce::Array<juce::File> sourcePresets() const
    {
        // Not recursive, so presets in sub-folders are left out; sorting makes reports come in
        // file name order.
        auto files = request.source.findChildFiles (juce::File::findFiles, false);
        files.sort();
        juce::Array<juce::File> presets;
        for (const auto& file : files)
            if (file.getFileExtension() == PresetXml::presetExtension)
                presets.add (file);
        return presets;
    }

    void addPresets()
    {
        for (const auto& source : sourcePresets())
        {
            PresetFile preset;
            // An unreadable preset is reported and skipped whole; it does not count towards
            // samplesMissing.
            if (! preset.read (source.getFullPathName()))
            {
                reporter.report (PackBuilder::presetErrorTitle, preset.getError());
                continue;
            }

            // Gathering rewrites the preset's sample references in memory, so the copy written
            // below points at the pack's own sample files.
            for (const auto* key : sampleKeys)
                gatherSample (preset, source, key);

            const auto target = folder.getChildFile (PackFormat::presetsFolder).getChildFile (source.getFileName());
            // Only a successful write counts; a failed one is reported and the build goes on with
            // the next preset.
            if (preset.write (target.getFullPathName()))
                ++result.presetsIncluded;
            else
                reporter.report (PackBuilder::errorTitle, preset.getError() + " (" + target.getFullPathName() + ")");
        }
    }

    // The sample as the preset has it: embedded, or in the file it names (the factory's
    // placeholder expanded, a missing file looked for under its backup name).
    static bool loadSample (juce::XmlElement* entry, const juce::String& name, AudioSampleFile& sample)
    {
        // A null entry means the preset has no data entry for this key.
        if (entry == nullptr)
            return false;
        // Embedded audio is tried first; if it is absent or fails to load, the file reference is
        // tried next.
        if (const auto* data = PresetXml::findChild (*entry, "data");
            data != nullptr && sample.loadEmbedded (data->getAllSubText(), name))
            return true;

        const auto* file = PresetXml::findChild (*entry, "file");
        if (file == nullptr)
            return false;
        const auto path = expandFactoryDir (file->getStringAttribute ("name"));
        if (! (path.startsWith ("/") || path.startsWith ("\\")))
            return false;
        const auto resolved = resolveSamplePath (path, file->getStringAttribute ("backup_name"));
        return resolved != juce::File() && sample.loadFile (resolved);
    }

    void gatherSample (PresetFile& preset, const juce::File& source, const juce::String& key)
    {
        // entry may be null here; loadSample returns false for it, so the dereferences further
        // down run only with a non-null entry.
        auto* entry = preset.getDataEntry (key);
        const auto name = preset.getDisplayFileName (key);

        AudioSampleFile sample;
        if (! loadSample (entry, name, sample))
        {
            // The preset is still included, with its sample reference left as it was.
            ++result.samplesMissing;
            reporter.report (PackBuilder::errorTitle, "Attack sample file (" + name + ") not found for preset file "
                                                          + source.getFileNameWithoutExtension()
                                                          + ". The preset will be included anyway but this pack "
                                                            "may have a problem. "
                                                          + key);
            return;
        }

        // A sample embedded without a file name is named after its preset.
        const auto fileName = name.isNotEmpty() ? name : source.getFileNameWithoutExtension() + " " + key;
        const auto written = writer.write (sample.getAudio(), sample.getSampleRate(), fileName);
        // The writer reports failure with a default File.
        if (written == juce::File())
        {
            ++result.samplesMissing;
            reporter.report (PackBuilder::errorTitle,
                             "Could not write the attack sample " + fileName + " into " + samples.getFullPathName());
            return;
        }

        // An entry that held only embedded data gets a file child before the written path is set.
        if (PresetXml::findChild (*entry, "file") == nullptr)
            entry->createNewChildElement ("file");
        preset.setDataFileName (key, written.getFullPathName());
    }

    void makeBank()
    {
        const auto bank = folder.getChildFile (PackFormat::attackPresetsFolder)
                              .getChildFile (request.name + PresetXml::presetExtension);
        // makeAttackBank returns an empty string on success; a failure is reported and the build
        // goes on without a bank, leaving bankMade false.
        if (const auto error = makeAttackBank (samples, bank); error.isNotEmpty())
        {
            reporter.report (PackBuilder::errorTitle, error);
            return;
        }

        PresetFile preset;
        // A bank that cannot be read back leaves bankMade false without a report.
        if (! preset.read (bank.getFullPathName()))
            return;
        preset.setImage (request.picture);
        result.bankMade = preset.write (bank.getFullPathName());
    }

    bool writePicture()
    {
        juce::MemoryOutputStream png;
        // With a null picture the stream stays empty and image.png is written as a zero-byte file.
        if (request.picture.isValid())
            juce::PNGImageFormat().writeImageToStream (request.picture, png);

        const auto target = folder.getChildFile (PackFormat::pictureFile);
        if (! PackFiles::replaceWithData (target, png.getData(), png.getDataSize()))
            return (fail ("Could not write " + target.getFullPathName()), false);
        return true;
    }

    // What the pack holds: its three texts and picture and everything in its three folders.
    // Other files in the destination (an older archive, anything the user keeps there) stay out.
    [[nodiscard]] juce::Array<juce::File> packedFiles() const
    {
        juce::Array<juce::File> files;
        // The three texts are listed whether or not they exist; the steps before run have written
        // each of them.
        for (const auto* name : { PackFormat::readmeFile, PackFormat::markerFile, PackFormat::pictureFile })
            files.add (folder.getChildFile (name));

        juce::Array<juce::File> below;
        // Recursive and files only; hidden files and symbolic links are skipped, so the archive
        // never holds what a link points to.
        for (const auto* name :
             { PackFormat::attackPresetsFolder, PackFormat::presetsFolder, PackFormat::attackSamplesFolder })
            for (const auto& entry : juce::RangedDirectoryIterator (
                     folder.getChildFile (name), true, "*", juce::File::findFiles | juce::File::ignoreHiddenFiles))
                if (! entry.getFile().isSymbolicLink())
                    below.add (entry.getFile());
        // Sorting makes the entry order stable while keeping the three texts first.
        below.sort();
        files.addArray (below);
        return files;
    }

    bool writeArchive()
    {
        juce::ZipFile::Builder zip;
        for (const auto& file : packedFiles())
            zip.addFile (file, 0, file.getRelativePathFrom (folder).replaceCharacter ('\\', '/'));

        // The list above is taken before this file exists, and it only covers the three
        // sub-folders, so neither this zip nor an older archive in the destination is packed.
        const auto zipFile = folder.getChildFile (request.name + ".zip");
        result.archive = folder.getChildFile (request.name + PackFormat::extension);
        {
            // Written into a hidden temporary beside the zip and renamed over it, so a failed
            // write leaves no half-written zip.
            juce::TemporaryFile temporary (zipFile, juce::TemporaryFile::useHiddenFile);
            bool written = false;
            {
                juce::FileOutputStream out (temporary.getFile());
                written = out.openedOk() && zip.writeToStream (out, nullptr);
                out.flush();
                // Errors that surface only when buffered data is flushed are caught here.
                written = written && ! out.getStatus().failed();
            }
            // The inner scope has closed the stream before the temporary is renamed over the
            // target.
            if (! written || ! temporary.overwriteTargetFileWithTemporary())
                return (fail ("Could not write " + zipFile.getFullPathName()), false);
        }
        // On failure the finished archive is left under its .zip name.
        if (! zipFile.moveFileTo (result.archive))
            return (fail ("Could not write " + result.archive.getFullPathName()), false);
        return true;
    }

    // Held by reference: the request must outlive the Build, which build() guarantees by running
    // it as a temporary.
    const PackBuildRequest& request;
    PackBuildReporter& reporter;
    juce::File folder;
    juce::File samples;
    // Declared after samples, so it is constructed from the already initialised folder; declaring
    // it earlier would hand it an empty File.
    PackSampleWriter writer{ samples };
    PackBuildResult result;
};
} // namespace

namespace PackBuilder
{
bool canWriteFolder (const juce::File& folder)
{
    // A default File means no folder was chosen.
    if (folder == juce::File())
        return false;
    if (folder.exists())
        return folder.isDirectory() && folder.hasWriteAccess();
    // Only one missing level is allowed: the parent itself must already be a writable folder.
    const auto parent = folder.getParentDirectory();
    return parent.isDirectory() && parent.hasWriteAccess();
}

juce::String checkRequest (const PackBuildRequest& request)
{
    // Every failed check adds its own line, so the user sees all problems at once.
    juce::String errors;
    const auto& name = request.name;
    if (name.length() < 4)
        errors << "Pack name too short\n";
    // An empty name passes this check but fails the length check above.
    if (! name.containsOnly (PackFormat::nameCharacters))
        errors << "Pack name contains invalid characters\n";
    if (name != name.trim())
        errors << "Pack name starts or ends with a space\n";
    if (! canWriteFolder (request.destination))
        errors << "Destination folder not selected or read-only\n";
    if (request.information.length() < 4)
        errors << "Info text too short\n";
    return errors;
}

PackBuildResult build (const PackBuildRequest& request, PackBuildReporter& reporter)
{
    // Refused before anything is written; all problems go to the reporter in one message.
    if (const auto errors = checkRequest (request); errors.isNotEmpty())
    {
        reporter.report (errorTitle, errors);
        PackBuildResult refused;
        refused.status = Status::refused;
        refused.error = errors;
        return refused;
    }
    // The Build temporary lives until run returns, and the result is returned by value.
    return Build (request, reporter).run();
}
} // namespace PackBuilder
