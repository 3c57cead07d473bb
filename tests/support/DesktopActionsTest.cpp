#include "support/DesktopActions.h"
#include "common/MessageLoop.h"
#include "common/TestEnvironment.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace
{
// A program on the PATH that records its argument in "<name>.called" and ends with a code.
void writeOpener (const juce::File& folder, const juce::String& name, int exitCode)
{
    const auto script = folder.getChildFile (name);
    ASSERT_TRUE (script.replaceWithText (
        "#!/bin/sh\nprintf '%s' \"$1\" > \"$0.called\"\nexit " + juce::String (exitCode) + "\n", false, false, "\n"));
    ASSERT_TRUE (script.setExecutePermission (true));
}

juce::String calledWith (const juce::File& folder, const juce::String& name)
{
    const auto record = folder.getChildFile (name + ".called");
    return record.existsAsFile() ? record.loadFileAsString() : juce::String ("(not run)");
}

} // namespace

// The desktop's openers as the plug-in finds them on the PATH: the first that works opens the
// page or the folder; when none is installed or every one fails, the caller hears of it.
TEST (DesktopActions, TriesTheDesktopsOpenersInTurnAndReportsWhenNoneWorks)
{
    const juce::URL page ("https://example.org/manual.html");
    const ScopedTestFolder folderToShow ("shown folder");

    struct Case
    {
        const char* what;
        std::vector<std::pair<juce::String, int>> openers; // name and exit code
        bool folder;                                       // a folder rather than a page
        bool expectFailure;
        juce::String whoOpens; // the opener that received the target
    };
    const Case cases[]{
        { "no opener installed", {}, false, true, {} },
        { "no opener installed, a folder", {}, true, true, {} },
        { "the desktop's opener works", { { "xdg-open", 0 } }, false, false, "xdg-open" },
        { "the desktop's opener finds no browser", { { "xdg-open", 3 } }, false, true, {} },
        { "a browser takes over", { { "xdg-open", 4 }, { "firefox", 0 } }, false, false, "firefox" },
        { "a folder in the file manager", { { "xdg-open", 0 } }, true, false, "xdg-open" },
        { "a file manager takes over", { { "xdg-open", 3 }, { "thunar", 0 } }, true, false, "thunar" },
        { "a browser is no file manager", { { "xdg-open", 3 }, { "firefox", 0 } }, true, true, {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const ScopedTestFolder bin ("bin");
        for (const auto& [name, code] : c.openers)
            writeOpener (bin.get(), name, code);
        const ScopedEnvironment path ("PATH", bin.get().getFullPathName());

        const auto target = c.folder ? folderToShow.get().getFullPathName() : page.toString (true);
        auto failed = std::make_shared<bool> (false);
        auto onFailure = [failed] { *failed = true; };
        if (c.folder)
            DesktopActions::reveal (folderToShow.get(), onFailure);
        else
            DesktopActions::openUrl (page, onFailure);

        if (c.expectFailure)
        {
            EXPECT_TRUE (runMessageLoopUntil ([&] { return *failed; }, 3000));
            continue;
        }
        EXPECT_TRUE (runMessageLoopUntil ([&] { return calledWith (bin.get(), c.whoOpens) == target; }, 3000))
            << calledWith (bin.get(), c.whoOpens);
        runMessageLoopFor (300); // long enough for the opener's end to be seen
        EXPECT_FALSE (*failed);
    }
}
