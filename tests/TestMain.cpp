#include "common/FailingAssertions.h"
#include "common/TestEnvironment.h"
#include "support/Folders.h"

#if THUDMOR_TEST_DISPLAY || THUDMOR_TEST_NO_DISPLAY
#include "common/VirtualDisplay.h"
#endif
#if THUDMOR_TEST_EDITOR
#include "editor/ThudmorEditorHook.h"
#endif

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstring>

namespace
{
bool isOnlyListing (int argc, char** argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp (argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}
} // namespace

int main (int argc, char** argv)
{
    // Tests of windows, menus and tooltips get a display of their own (made before the
    // framework connects); listing the tests needs none.
#if THUDMOR_TEST_DISPLAY
    if (juce::String why; ! isOnlyListing (argc, argv) && ! VirtualDisplay::ensure (why))
        std::fprintf (stderr, "No display for the tests of windows: %s\n", why.toRawUTF8());
#else
    (void) &isOnlyListing;
#endif
#if THUDMOR_TEST_NO_DISPLAY
    VirtualDisplay::refuseBorrowed();
#endif
#if THUDMOR_TEST_EDITOR
    // Processors made by these tests open the plug-in's editor, as the plug-in's do.
    installThudmorEditor();
#endif

    // Every test process gets its own home, data and config folders, so no test ever
    // reads or writes the real user's presets, settings or log.
    const TemporaryHome home;
#if THUDMOR_TEST_DISPLAY
    // A new user's editor opens under the welcome screen; the tests of the editor's elements
    // want the editor itself (and their pictures show it), so they start as a user who has
    // switched the screen off. The welcome screen's own tests switch it on.
    getSettingsFile().getParentDirectory().createDirectory();
    getSettingsFile().replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<PROPERTIES>\n"
                                       "  <VALUE name=\"RunWizardOnOpen\" val=\"0\"/>\n</PROPERTIES>\n");
#endif
    const juce::ScopedJuceInitialiser_GUI juce;
    // Factory content comes from the source tree, whatever is installed on the machine.
    setFactoryFolderOverride (juce::File (THUDMOR_FACTORY_DIR));
    const FailingAssertions assertions;
    testing::InitGoogleTest (&argc, argv);
    const auto result = RUN_ALL_TESTS();
    if (assertions.firedOutsideTests())
    {
        std::fprintf (stderr, "A JUCE assertion failed outside the tests\n");
        return 1;
    }
    return result;
}
