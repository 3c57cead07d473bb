#pragma once

#include "content/PackArchive.h"
#include "content/PackFiles.h"
#include "content/PackInstallDialogue.h"
#include "presets/PresetTranslatorThudmor.h"

#include <functional>
#include <memory>

class PresetFile;

// Installs one add-on pack: unpacks it into a fresh temporary folder, checks its layout, asks
// the user, copies the samples into the user data folder and writes every preset, pointing at
// those copies, read-only into the "Add-On Packs" folders of the user's main presets and
// attack banks. Every outcome is told through the dialogue. The temporary folder is removed
// when the installation ends, however it ends.
class PresetPack final : public std::enable_shared_from_this<PresetPack>
{
public:
    struct Outcome
    {
        enum class Status
        {
            installed,
            declined, // the user said no to installing or to overwriting
            failed
        };

        Status status = Status::failed;
        juce::String message; // the last notice told, empty when declined
        PackFormat::Identity identity;
        juce::File unpackFolder; // gone by the time the outcome is reported
        int presetsWritten = 0;
    };

    using Completion = std::function<void (const Outcome&)>;

    // Starts the installation; it keeps itself alive until its questions are answered.
    static void install (const juce::File& packFile, std::shared_ptr<PackInstallDialogue> dialogue,
                         Completion onFinished = {}, const PackArchiveLimits& limits = {});

    // The confirmation question for a pack.
    [[nodiscard]] static juce::String makeQuestion (const PackFormat::Identity& identity);

    // Notice texts.
    static constexpr const char* corruptNotice = "Add-on pack is corrupt. Speak to the provider of your pack.";
    static constexpr const char* successNotice = "Installation successful.";
    static constexpr const char* overwriteQuestion = "Pack already installed. Overwrite existing pack?";

    PresetPack (std::shared_ptr<PackInstallDialogue> dialogue, Completion onFinished);
    ~PresetPack();

private:
    void start (const juce::File& packFile, const PackArchiveLimits& limits);
    void afterConfirmation();
    void installMainPresets();

    // Preparing a target folder: false (after telling why) when the installation must stop.
    bool prepareFolder (const juce::File& folder);

    // Writes the presets found below `source` into `destination`, one at a time, asking once
    // when one cannot be written; `then` runs when all are written.
    void installPresets (const juce::File& source, const juce::File& destination, std::function<void()> then);
    void installPresetsFrom (std::shared_ptr<juce::Array<juce::File>> presets, int index, const juce::File& destination,
                             std::function<void()> then);
    [[nodiscard]] std::unique_ptr<PresetFile> readForInstallation (const juce::File& preset);
    bool writeReadOnly (PresetFile& preset, const juce::File& target);

    void finish (Outcome::Status status, const juce::String& notice);

    [[nodiscard]] juce::File unpacked (const char* name) const;

    // The translator holds no state: the installation keeps its own, so that a question still
    // open when the editor closes never reaches a deleted processor.
    PresetTranslatorThudmor translator;
    bool overwrite = false;

    std::shared_ptr<PackInstallDialogue> dialogue;
    Completion onFinished;
    std::unique_ptr<PackFiles::ScopedTemporaryFolder> temporary;
    juce::File samplesTarget;
    Outcome outcome;
    bool finished = false;
};
