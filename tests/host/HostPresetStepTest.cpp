/*
 * Checks, through a hosted VST3 instance on a virtual display, that a real click on NEXT in the
 * editor moves the host's parameters through the factory presets in order. The factory Default is
 * restored through the host's state call, by putting the parsed preset document into the state the
 * host itself writes. After each click the host loop turns until hostDifferencesFrom finds no
 * parameter that differs from the expected preset file. Installed factory content and the user's
 * Default are replaced for the test's lifetime, so the order of the steps does not depend on the
 * machine.
 */
#include "common/VirtualDisplay.h"
#include "host/HostPresets.h"
#include "host/HostStates.h"
#include "host/HostWindow.h"
#include "host/KickStates.h"
#include "host/ScreenMouse.h"
#include "host/TestHost.h"

#include <gtest/gtest.h>

namespace
{
// The NEXT button of the master section: at (130, 8) in the panel at (10, 545), 40 x 20.
const juce::Point<int> nextButton{ 10 + 130 + 20, 545 + 8 + 10 };

// Puts every per-parameter difference on one line, so a failed assertion shows all the mismatches
// together.
juce::String describe (const juce::StringArray& differences) { return differences.joinIntoString ("; "); }
} // namespace

// The factory's first preset loaded through the host's state call, then a real click on NEXT
// in the hosted editor: the host sees the next factory preset's values, and the next.
TEST (HostPresetStepVST3, NextInTheEditorLoadsTheFollowingFactoryPresetForTheHost)
{
    juce::String why;
    ASSERT_TRUE (VirtualDisplay::ensure (why)) << why.toStdString();
    skipWelcomeScreen();
    const ScopedFactoryContent factory;
    // With the user's Default moved aside, the instance starts from the factory's Default, so NEXT
    // steps from the first factory preset.
    const ScopedUserDefaultAside userDefault;

    juce::String error;
    auto plugin = TestHost::get().createInstance (PluginFormatKind::vst3, 48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error.toStdString();

    const auto first = factoryPresets().getChildFile ("Default.preset");
    juce::MemoryBlock hostState;
    // The state the host writes now is the frame that the preset's blob goes into, so
    // setStateInformation gets a state in the host's own format.
    plugin->getStateInformation (hostState);
    const auto document = juce::parseXML (first);
    ASSERT_NE (document, nullptr);
    const auto state = withPluginBlob (PluginFormatKind::vst3, hostState, makePluginBlob (*document));
    plugin->setStateInformation (state.getData(), (int) state.getSize());
    ASSERT_TRUE (hostDifferencesFrom (*plugin, first).isEmpty()) << describe (hostDifferencesFrom (*plugin, first));

    ScreenMouse mouse;
    ASSERT_TRUE (mouse.isAvailable()) << "no XTEST on " << VirtualDisplay::name().toStdString();
    {
        HostWindow window (*plugin);
        ASSERT_NE (window.getEditor(), nullptr);
        ASSERT_TRUE (window.waitForPluginView (mouse));
        ASSERT_TRUE (window.waitUntilDrawn (mouse));

        for (const auto* following : { "Hard.preset/Clipped.preset", "Hard.preset/Dirty Bits.preset" })
        {
            SCOPED_TRACE (following);
            const auto preset = factoryPresets().getChildFile (following);
            // Each target must differ from the current values; otherwise the wait below would pass
            // even if NEXT did nothing.
            ASSERT_FALSE (hostDifferencesFrom (*plugin, preset).isEmpty()) << "the presets must differ";
            mouse.click (window.onScreen (nextButton));
            const auto loaded =
                runHostLoopUntil ([&] { return hostDifferencesFrom (*plugin, preset).isEmpty(); }, 5000);
            EXPECT_TRUE (loaded) << describe (hostDifferencesFrom (*plugin, preset));
        }
    }
    plugin.reset();
}
