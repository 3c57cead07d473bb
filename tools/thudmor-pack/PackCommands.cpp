/*
 * Carries out the two commands of thudmor-pack once the options are parsed. runBuild checks the
 * files and folders itself, then hands a PackBuildRequest to PackBuilder inside a staging folder
 * beside the output and moves the finished archive onto the output path. runInstall hands the pack
 * to PresetPack::install with a dialogue that answers from --yes, and reads the outcome its
 * callback stores. Every failure goes through fail, which flattens the message to one line on err
 * and returns status 1. A success prints one summary on out and returns 0.
 */
#include "thudmor-pack/PackCommands.h"

#include "content/PackBuilder.h"
#include "content/PackFiles.h"
#include "content/PackFormat.h"
#include "content/PackPicture.h"
#include "content/PresetPack.h"
#include "support/Folders.h"

#include <ostream>

namespace
{
constexpr int exitFailure = 1;
// 1 << 20 is 1,048,576 bytes, the "1 MB" named in runBuild's readme message.
constexpr juce::int64 largestReadme = 1 << 20;

// Messages meant for boxes on one line.
juce::String oneLine (const juce::String& text)
{
    // Example: "bad name\n\nno samples\n" trims to three lines, loses the empty middle one and
    // joins to "bad name; no samples".
    auto lines = juce::StringArray::fromLines (text.trim());
    lines.removeEmptyStrings();
    return lines.joinIntoString ("; ");
}

int fail (std::ostream& err, const juce::String& message)
{
    err << "thudmor-pack: " << oneLine (message) << std::endl;
    return exitFailure;
}

// What the build reports goes on as warnings, printed once the pack is written: a failed
// build prints only its one line.
class CollectedWarnings final : public PackBuildReporter
{
public:
    // The first argument is ignored; only the text is kept, flattened to one line, in the order
    // reported.
    void report (const juce::String&, const juce::String& text) override { warnings.add (oneLine (text)); }

    void print (std::ostream& err) const
    {
        for (const auto& warning : warnings)
            err << "thudmor-pack: warning: " << warning << std::endl;
    }

private:
    juce::StringArray warnings;
};

// Answers the installation's questions from the command line: yes with --yes, no otherwise.
class CommandLineDialogue final : public PackInstallDialogue
{
public:
    explicit CommandLineDialogue (bool yesToAll)
        : yes (yesToAll)
    {
    }

    // The offer is kept so runInstall can print what was declined; the answer is given at once,
    // inside this call.
    void askToInstall (const Offer& offerMade, std::function<void (bool)> answer) override
    {
        offer = offerMade;
        answer (yes);
    }

    void askToOverwrite (const juce::String&, std::function<void (bool)> answer) override
    {
        // Recorded so runInstall can tell a refused replacement from a refused first install.
        overwriteAsked = true;
        answer (yes);
    }

    void notify (const juce::String&) override {}

    const bool yes;
    Offer offer;
    bool overwriteAsked = false;
};

juce::String describePack (const PackFormat::Identity& identity)
{
    // Example: name "Deep Kicks" with author "Studio" gives "Deep Kicks" in quotes followed by "
    // by Studio"; an empty name gives "the pack" and no quotes.
    auto text = identity.name.isEmpty() ? juce::String ("the pack") : "\"" + identity.name + "\"";
    if (identity.author.isNotEmpty())
        text << " by " << identity.author;
    return text;
}

// A list of a pack's contents under its heading, one entry a line.
void printList (std::ostream& out, const char* heading, const juce::StringArray& entries)
{
    // The colon appears only when entries follow: an empty list prints "Samples (0)", two presets
    // print "Presets (2):" and two indented lines.
    out << heading << " (" << entries.size() << ")" << (entries.isEmpty() ? "" : ":") << std::endl;
    for (const auto& entry : entries)
        out << "  " << entry << std::endl;
}

// What the plug-in's installation box shows, for a look before installing.
void printOffer (std::ostream& out, const PackInstallDialogue::Offer& offer)
{
    out << "Pack: " << offer.identity.name << std::endl;
    out << "Author: " << offer.identity.author << std::endl;
    out << "Readme:" << std::endl;
    for (const auto& line : juce::StringArray::fromLines (offer.description.trimEnd()))
        out << "  " << line << std::endl;
    printList (out, "Presets", offer.presets);
    printList (out, "Attack banks", offer.banks);
    printList (out, "Samples", offer.samples);
}
} // namespace

int runBuild (const PackOptions& options, std::ostream& out, std::ostream& err)
{
    // The checks run in this order and only the first failing one is reported; nothing is written
    // before the staging folder is made.
    if (! options.folder.isDirectory())
        return fail (err, "no such folder: " + options.folder.getFullPathName());
    if (! PackFormat::isPackFileName (options.output.getFileName()))
        return fail (err, "the pack must be a .thd file: " + options.output.getFullPathName());
    if (options.output.isDirectory())
        return fail (err, options.output.getFullPathName() + " is a folder");
    // The staging folder is made in this same folder, so it must be writable, not just the pack's
    // own path.
    const auto outputFolder = options.output.getParentDirectory();
    if (! outputFolder.isDirectory() || ! outputFolder.hasWriteAccess())
        return fail (err, "cannot write into " + outputFolder.getFullPathName());
    if (! options.readme.existsAsFile())
        return fail (err, "no such readme file: " + options.readme.getFullPathName());
    if (options.readme.getSize() > largestReadme)
        return fail (err, "the readme " + options.readme.getFullPathName() + " is larger than 1 MB");

    PackBuildRequest request;
    request.source = options.folder;
    request.name = options.name;
    request.artist = options.author;
    request.information = options.readme.loadFileAsString();
    if (options.image != juce::File())
    {
        request.picture = PackPicture::load (options.image);
        if (! request.picture.isValid())
            return fail (err, "cannot use the picture " + options.image.getFullPathName()
                                  + " (not a PNG, JPEG or GIF, or larger than 8192 pixels a side)");
    }

    // Built in a hidden folder beside the pack and renamed into place only when complete.
    PackFiles::ScopedTemporaryFolder staging (outputFolder, ".thudmor-pack-");
    if (! staging.isValid())
        return fail (err,
                     "cannot make a working folder in " + outputFolder.getFullPathName() + ": " + staging.getError());
    // The builder writes into staging/pack; result.archive is what is moved onto the output path
    // below.
    request.destination = staging.get().getChildFile ("pack");

    // Any multi-line problem text is joined by fail into one line with "; ".
    if (const auto problems = PackBuilder::checkRequest (request); problems.isNotEmpty())
        return fail (err, problems);

    CollectedWarnings warnings;
    const auto result = PackBuilder::build (request, warnings);
    if (result.status != PackBuildResult::Status::built)
        return fail (err, result.error);
    // A build may report success with no presets or no samples; both are refused here, before
    // anything is moved onto the output.
    if (result.presetsIncluded == 0)
        return fail (err, "no preset to pack: " + options.folder.getFullPathName()
                              + " holds no readable .preset file (sub-folders are not packed)");
    if (result.samplesWritten == 0)
        return fail (err, "no preset has an attack sample, and a pack without samples does not install");
    if (! result.archive.moveFileTo (options.output))
        return fail (err, "cannot write " + options.output.getFullPathName());

    // Printed only now, so a build that stops at any earlier check shows its single failure line
    // without them.
    warnings.print (err);
    out << "wrote " << options.output.getFullPathName() << " (" << result.presetsIncluded << " presets, "
        << result.samplesWritten << " samples" << (result.bankMade ? ", an attack bank" : "") << ")" << std::endl;
    return 0;
}

int runInstall (const PackOptions& options, std::ostream& out, std::ostream& err)
{
    if (! options.pack.existsAsFile())
        return fail (err, "no such pack: " + options.pack.getFullPathName());

    // Shared, so the installer may hold the dialogue while this function still reads offer and
    // overwriteAsked afterwards.
    auto dialogue = std::make_shared<CommandLineDialogue> (options.yes);
    std::optional<PresetPack::Outcome> outcome;
    // The callback only stores the outcome and no message loop runs here, so only an outcome
    // reported before install returns is read below.
    PresetPack::install (options.pack, dialogue, [&outcome] (const PresetPack::Outcome& o) { outcome = o; });

    if (! outcome.has_value())
        return fail (err, "the installation did not finish");

    using Status = PresetPack::Outcome::Status;
    switch (outcome->status)
    {
        case Status::installed:
            out << "installed " << describePack (outcome->identity) << " (" << outcome->presetsWritten
                << " presets) into " << getUserDataFolder().getFullPathName() << std::endl;
            return 0;
        case Status::declined:
            // With no overwrite question asked, the refusal was the install question itself, so
            // the offer is printed to be reviewed before running again with --yes.
            if (! dialogue->overwriteAsked)
                printOffer (out, dialogue->offer);
            return fail (err, describePack (outcome->identity) + " was not installed: run again with --yes to "
                                  + (dialogue->overwriteAsked ? "replace the installed pack" : "install it"));
        // Failed and any other status both end with the outcome's own message.
        case Status::failed:
        default: return fail (err, outcome->message);
    }
}
