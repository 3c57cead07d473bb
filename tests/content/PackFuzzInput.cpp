/*
 * Runs one fuzz input through a full pack installation in a fresh sandbox and reports, through the
 * caller's callback, each rule the installation broke. The bytes become a pack file and every
 * question is answered yes. The sandbox's folder state before and after is then compared entry by
 * entry, and only the pack's install folders may change.
 */
#include "content/PackFuzzInput.h"

#include "content/PackTestSupport.h"

#include <filesystem>

namespace packfuzz
{
namespace
{
// Where an installation may write: the pack's samples and its two preset folders.
bool isInstallTarget (const juce::String& path)
{
    // These are plain prefixes, so any path below these folders passes. The bare attack folder is
    // listed on its own because the sandbox does not create it, so installing makes it appear as a
    // new entry.
    return path.startsWith ("user/Sounds") || path.startsWith ("user/Presets/main/Add-On Packs.preset")
           || path.startsWith ("user/Presets/attack/Add-On Packs.preset") || path == "user/Presets/attack";
}

bool holdsALink (const juce::File& folder)
{
    std::error_code error;
    // Any filesystem error ends the walk, and the folder then counts as holding no link.
    for (std::filesystem::recursive_directory_iterator it (folder.getFullPathName().toStdString(), error), end;
         it != end && ! error; it.increment (error))
        if (it->is_symlink (error))
            return true;
    return false;
}
} // namespace

void installArchive (const std::uint8_t* data, std::size_t size, const Report& report)
{
    const packtest::PackSandbox sandbox;
    const auto pack = sandbox.writePack ("input.thd", juce::MemoryBlock (data, size));
    const auto userPreset = packtest::PackSandbox::userPreset().loadFileAsString();
    const auto before = sandbox.state();

    std::optional<PresetPack::Outcome> outcome;
    PresetPack::install (pack, std::make_shared<packtest::ScriptedPackDialogue>(),
                         [&outcome] (const PresetPack::Outcome& o) { outcome = o; });

    // No outcome means the completion callback never ran, so the checks below are skipped.
    if (! outcome.has_value())
        return report ("the installation did not finish");
    if (outcome->unpackFolder != juce::File() && outcome->unpackFolder.exists())
        report ("the temporary folder stayed behind");
    if (! sandbox.tmp().findChildFiles (juce::File::findFilesAndDirectories, true).isEmpty())
        report ("something was left in the temporary folder");
    if (packtest::PackSandbox::userPreset().loadFileAsString() != userPreset)
        report ("the user's own preset changed");
    if (holdsALink (packtest::PackSandbox::userData()))
        report ("a link was installed");

    auto after = sandbox.state();
    // This returns at the first offending entry, which also skips the check for missing files
    // below.
    for (const auto& [path, description] : after)
        if (! isInstallTarget (path) && (before.count (path) == 0 || before.at (path) != description))
            return report ("a file outside the pack's install folders was written");
    for (const auto& [path, description] : before)
        if (after.count (path) == 0 && ! isInstallTarget (path))
            return report ("a file outside the pack's install folders went missing");
}
} // namespace packfuzz
