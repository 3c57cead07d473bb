#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// File handling the pack installer and builder share. Everything written here is written
// whole into a hidden temporary file beside the target and then renamed over it, so a target
// never keeps a stale tail of an older, longer file and a failure never leaves half a file.
namespace PackFiles
{
[[nodiscard]] bool replaceWithData (const juce::File& target, const void* data, size_t size);

// UTF-8 without byte order mark, every line end (CR LF, LF or CR) written as CR LF.
[[nodiscard]] bool replaceWithTextCrLf (const juce::File& target, const juce::String& text);

// Whether no one has write permission: an installed preset or a folder the user protected.
// Decided by the permission bits alone, so that it holds the same for root, whom the system
// lets write anyway.
[[nodiscard]] bool isWriteProtected (const juce::File& file);

// Installed presets are read-only: that is how a second installation of a pack is noticed.
bool clearWritePermissions (const juce::File& file);
// Only the owner gets write access back; a preset never becomes writable for everyone.
bool restoreOwnerWritePermission (const juce::File& file);

// A folder made fresh in the system's temporary folder ("temp_" + random hex + "." + ending),
// never a path that existed before (so never a link someone planted), readable only by the
// user, and removed with everything in it when the object goes.
class ScopedTemporaryFolder final
{
public:
    explicit ScopedTemporaryFolder (const juce::String& ending);
    // The same inside `parent`, named prefix + random hex (a staging folder beside a target,
    // so that what is built there can be renamed into place).
    ScopedTemporaryFolder (const juce::File& parent, const juce::String& prefix);
    ~ScopedTemporaryFolder();

    ScopedTemporaryFolder (const ScopedTemporaryFolder&) = delete;
    ScopedTemporaryFolder& operator= (const ScopedTemporaryFolder&) = delete;

    [[nodiscard]] bool isValid() const noexcept { return folder != juce::File(); }
    [[nodiscard]] const juce::String& getError() const noexcept { return error; }
    [[nodiscard]] const juce::File& get() const noexcept { return folder; }

    // Removes the folder now.
    void remove();

private:
    void createFirstFree (const std::function<juce::File()>& nextCandidate);

    juce::File folder;
    juce::String error;
};
} // namespace PackFiles
