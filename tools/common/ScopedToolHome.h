#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// A throw-away home for a build tool that runs the plug-in: HOME and the XDG folders point
// into a fresh temporary folder, so the plug-in neither reads the user's presets and settings
// nor writes its own, and the given factory content is found the way an installed one is
// (as the first of the XDG data folders). The folder is removed with the object; the
// environment stays as set, for the rest of the tool's short life.
class ScopedToolHome final
{
public:
    explicit ScopedToolHome (const juce::File& factoryFolder)
        : folder (juce::File::getSpecialLocation (juce::File::tempDirectory)
                      .getNonexistentChildFile ("thudmor-tool-home-", {}, false))
    {
        const auto data = folder.getChildFile ("data");
        const auto installed = folder.getChildFile ("installed/Vellmark/Thudmor");
        ok = folder.getChildFile ("config").createDirectory().wasOk() && data.createDirectory().wasOk()
             && installed.getParentDirectory().createDirectory().wasOk()
             && factoryFolder.createSymbolicLink (installed, true);

        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_DATA_HOME", data.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_CONFIG_HOME", folder.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_DATA_DIRS", folder.getChildFile ("installed").getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedToolHome() { folder.deleteRecursively (false); }

    ScopedToolHome (const ScopedToolHome&) = delete;
    ScopedToolHome& operator= (const ScopedToolHome&) = delete;

    // False when the folders could not be made.
    [[nodiscard]] bool isReady() const noexcept { return ok; }

private:
    juce::File folder;
    bool ok = false;
};
