/*
 * Implements the shared pack file helpers. Whole-file writes go into a hidden temporary beside the
 * target, which is renamed over it. Permissions are read and changed through the error_code
 * overloads of std::filesystem, so failures come back as return values instead of exceptions.
 * Temporary folders are created under fresh random names and removed recursively when the object
 * is destroyed or remove is called.
 */
#include "content/PackFiles.h"

#include <filesystem>
#include <system_error>

namespace PackFiles
{
namespace
{
// Write bits for owner, group and others together; read and execute bits are never touched.
constexpr auto allWritePermissions =
    std::filesystem::perms::owner_write | std::filesystem::perms::group_write | std::filesystem::perms::others_write;

std::filesystem::path pathOf (const juce::File& file) { return file.getFullPathName().toStdString(); }

bool changePermissions (const juce::File& file, std::filesystem::perms bits, std::filesystem::perm_options how)
{
    std::error_code error;
    std::filesystem::permissions (pathOf (file), bits, how, error);
    return ! error;
}
} // namespace

bool replaceWithData (const juce::File& target, const void* data, size_t size)
{
    // The temporary sits beside the target, so the final rename stays within the same folder.
    const juce::TemporaryFile temporary (target, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream stream (temporary.getFile());
        if (! stream.openedOk())
            return false;
        // A size of 0 skips the write and produces an empty file, as the builder's empty picture
        // needs.
        if (size > 0 && ! stream.write (data, size))
            return false;
        stream.flush();
        if (stream.getStatus().failed())
            return false;
    }
    // The stream was closed by the scope above; without that the rename could see unflushed data.
    return temporary.overwriteTargetFileWithTemporary();
}

bool replaceWithTextCrLf (const juce::File& target, const juce::String& text)
{
    // For example "a\r\nb\rc\n" becomes "a\nb\nc\n", then "a\r\nb\r\nc\r\n"; CR LF is folded first
    // so it is not doubled.
    const auto crLf = text.replace ("\r\n", "\n").replaceCharacter ('\r', '\n').replace ("\n", "\r\n");
    const auto utf8 = crLf.toUTF8();
    // sizeInBytes counts the terminating null, which must not be written into the file.
    return replaceWithData (target, utf8.getAddress(), utf8.sizeInBytes() - 1);
}

bool isWriteProtected (const juce::File& file)
{
    std::error_code error;
    // A missing file or a status error gives false, i.e. not protected.
    const auto status = std::filesystem::status (pathOf (file), error);
    return ! error && std::filesystem::exists (status)
           && (status.permissions() & allWritePermissions) == std::filesystem::perms::none;
}

bool clearWritePermissions (const juce::File& file)
{
    return changePermissions (file, allWritePermissions, std::filesystem::perm_options::remove);
}

bool restoreOwnerWritePermission (const juce::File& file)
{
    return changePermissions (file, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
}

ScopedTemporaryFolder::ScopedTemporaryFolder (const juce::String& ending)
{
    createFirstFree ([ending] { return juce::File::createTempFile (ending); });
}

ScopedTemporaryFolder::ScopedTemporaryFolder (const juce::File& parent, const juce::String& prefix)
{
    createFirstFree (
        [parent, prefix] {
            return parent.getChildFile (prefix + juce::String::toHexString (juce::Random::getSystemRandom().nextInt()));
        });
}

void ScopedTemporaryFolder::createFirstFree (const std::function<juce::File()>& nextCandidate)
{
    // A random name is taken only when this call creates the folder itself.
    constexpr int attempts = 16;
    std::error_code failure;
    // Up to 16 names are tried; each attempt draws a new candidate.
    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        const auto candidate = nextCandidate();
        std::error_code code;
        // create_directory returns false without an error when a directory of that name exists,
        // which is the only case that moves on to the next name.
        if (std::filesystem::create_directory (pathOf (candidate), code))
        {
            // Replaces the mode with owner-only access; an error from this step is not checked.
            std::filesystem::permissions (pathOf (candidate), std::filesystem::perms::owner_all,
                                          std::filesystem::perm_options::replace, code);
            folder = candidate;
            return;
        }
        failure = code;
        if (code) // anything but a name that is taken
            break;
    }
    // After 16 taken names the error says so; otherwise it carries the system's message.
    error = failure ? juce::String (failure.message()) : juce::String ("no free name");
}

ScopedTemporaryFolder::~ScopedTemporaryFolder() { remove(); }

void ScopedTemporaryFolder::remove()
{
    if (folder == juce::File())
        return;
    // Links inside are removed, never followed.
    std::error_code ignored;
    std::filesystem::remove_all (pathOf (folder), ignored);
    // Reset so that the destructor after an explicit remove() does nothing.
    folder = juce::File();
}
} // namespace PackFiles
