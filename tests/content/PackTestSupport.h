#pragma once

#include "common/TestEnvironment.h"
#include "content/PackBuilder.h"
#include "content/PresetPack.h"
#include "support/ScopedEnvironment.h"

#include <deque>
#include <map>
#include <optional>
#include <vector>

// What the pack tests share: archives written byte by byte (so that they can hold anything a
// hostile archive might), a dialogue that answers from a script, and a sandbox in which an
// installation can be watched for every file it touches.
namespace packtest
{
struct ZipEntry
{
    ZipEntry (juce::String entryName, juce::MemoryBlock entryData, std::optional<juce::int64> claimed = std::nullopt,
              bool isLink = false, bool compress = false)
        : name (std::move (entryName))
        , data (std::move (entryData))
        , claimedSize (claimed)
        , symbolicLink (isLink)
        , deflate (compress)
    {
    }

    juce::String name;
    juce::MemoryBlock data;
    std::optional<juce::int64> claimedSize; // what the headers say; the data's size if not given
    bool symbolicLink = false;              // the data is the link's target
    bool deflate = false;
};

// A zip archive of the entries; `countField` overrides the entry count of the end record
// (which holds 16 bits).
[[nodiscard]] juce::MemoryBlock makeZip (const std::vector<ZipEntry>& entries,
                                         std::optional<int> countField = std::nullopt);

[[nodiscard]] juce::MemoryBlock textBlock (const juce::String& text);

// The entries of a small valid pack: one main preset, one bank, one sample, the texts.
[[nodiscard]] std::vector<ZipEntry> minimalPackEntries (const juce::String& marker = "Minimal Pack\r\nTester");

// Every file and folder below a folder with its size, permissions and modification time.
using FolderState = std::map<juce::String, juce::String>;
[[nodiscard]] FolderState describeFolder (const juce::File& folder);

// Answers installation questions from queues (an empty queue answers yes) and records them.
class ScriptedPackDialogue final : public PackInstallDialogue
{
public:
    void askToInstall (const Offer& offer, std::function<void (bool)> answer) override;
    void askToOverwrite (const juce::String& question, std::function<void (bool)> answer) override;
    void notify (const juce::String& text) override { notices.add (text); }

    std::deque<bool> installAnswers;
    std::deque<bool> overwriteAnswers;

    std::vector<Offer> offers;
    juce::StringArray overwriteQuestions;
    juce::StringArray notices;
};

// An installation watched from outside: the system's temporary folder points into a fresh
// folder for the sandbox's lifetime, the user's data folder holds some files of the user's
// own, and the whole of both can be compared before and after.
class PackSandbox
{
public:
    PackSandbox();
    ~PackSandbox();

    PackSandbox (const PackSandbox&) = delete;
    PackSandbox& operator= (const PackSandbox&) = delete;

    // The sandbox's own folder: packs and sources go here; `tmp` is the temporary folder.
    [[nodiscard]] const juce::File& root() const noexcept { return rootFolder.get(); }
    [[nodiscard]] juce::File tmp() const { return root().getChildFile ("tmp"); }
    [[nodiscard]] static juce::File userData();

    // Everything outside `tmp` (the root and the user data folder), to compare.
    [[nodiscard]] FolderState state() const;

    juce::File writePack (const juce::String& name, const juce::MemoryBlock& bytes) const;

    PresetPack::Outcome install (const juce::File& pack, const std::shared_ptr<ScriptedPackDialogue>& dialogue,
                                 const PackArchiveLimits& limits = {}) const;

    // The user's own preset and sample that no pack may touch.
    [[nodiscard]] static juce::File userPreset();
    [[nodiscard]] static juce::File userSample();

private:
    static void clearUserData();

    ScopedTestFolder rootFolder{ "pack-sandbox" };
    std::unique_ptr<ScopedEnvironment> temporaryFolder;
};

// Builds a pack and collects what the build reported.
class RecordingReporter final : public PackBuildReporter
{
public:
    void report (const juce::String& title, const juce::String& text) override
    {
        titles.add (title);
        texts.add (text);
    }

    juce::StringArray titles;
    juce::StringArray texts;
};
} // namespace packtest
