#include "common/TestEnvironment.h"
#include "common/VirtualDisplay.h"
#include "host/HostStates.h"
#include "host/HostWindow.h"
#include "host/KickStates.h"
#include "host/ParameterTable.h"
#include "host/ScreenMouse.h"
#include "host/TestHost.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

namespace
{
// The NEXT button of the master section: at (130, 8) in the panel at (10, 545), 40 x 20.
const juce::Point<int> nextButton{ 10 + 130 + 20, 545 + 8 + 10 };

juce::File factoryPresets() { return juce::File (THUDMOR_FACTORY_DIR).getChildFile ("Presets/main"); }

// The source tree's factory content where the hosted plug-in looks for installed content:
// the first of the XDG data folders.
class ScopedFactoryContent
{
public:
    ScopedFactoryContent()
    {
        if (const auto* old = std::getenv ("XDG_DATA_DIRS"))
            previous = juce::String (old);
        const auto vellmark = data.get().getChildFile ("Vellmark");
        vellmark.createDirectory();
        juce::File (THUDMOR_FACTORY_DIR).createSymbolicLink (vellmark.getChildFile ("Thudmor"), true);
        ::setenv ("XDG_DATA_DIRS", data.get().getFullPathName().toRawUTF8(), 1);
    }

    ~ScopedFactoryContent()
    {
        if (previous)
            ::setenv ("XDG_DATA_DIRS", previous->toRawUTF8(), 1);
        else
            ::unsetenv ("XDG_DATA_DIRS");
    }

    ScopedFactoryContent (const ScopedFactoryContent&) = delete;
    ScopedFactoryContent& operator= (const ScopedFactoryContent&) = delete;

private:
    ScopedTestFolder data{ "xdg-data" };
    std::optional<juce::String> previous;
};

// The user's "Default" preset set aside, so that a new instance starts from the factory's.
class ScopedUserDefaultAside
{
public:
    ScopedUserDefaultAside()
    {
        const auto* dataHome = std::getenv ("XDG_DATA_HOME");
        userDefault = juce::File (dataHome != nullptr ? dataHome : "~/.local/share")
                          .getChildFile ("Vellmark/Thudmor/Presets/main/Default.preset");
        aside = userDefault.getSiblingFile ("Default.aside");
        if (userDefault.existsAsFile())
            userDefault.moveFileTo (aside);
    }

    ~ScopedUserDefaultAside()
    {
        if (aside.existsAsFile())
            aside.moveFileTo (userDefault);
    }

    ScopedUserDefaultAside (const ScopedUserDefaultAside&) = delete;
    ScopedUserDefaultAside& operator= (const ScopedUserDefaultAside&) = delete;

private:
    juce::File userDefault, aside;
};

// The host-side values of every host parameter a preset sets that differ from what the
// preset says (empty when the host sees the preset).
juce::StringArray differencesFrom (juce::AudioPluginInstance& plugin, const juce::File& preset)
{
    const auto document = juce::parseXML (preset);
    const auto* values = document != nullptr ? document->getChildByName ("float") : nullptr;
    if (values == nullptr)
        return { "cannot read " + preset.getFullPathName() };

    juce::StringArray differences;
    const auto& parameters = plugin.getParameters();
    for (size_t slot = 0; slot < hostParameterTable.size(); ++slot)
    {
        const auto row = withLatestCompatibilityRanges (hostParameterTable[slot]);
        const juce::String key (row.key.data(), row.key.size());
        if (! values->hasAttribute (key))
            continue;
        const auto expected = row.normalise ((float) values->getDoubleAttribute (key));
        const auto shown = parameters[(int) slot]->getValue();
        if (std::abs (shown - expected) > 1.0e-4f)
            differences.add (key + ": host " + juce::String (shown, 5) + ", preset " + juce::String (expected, 5));
    }
    return differences;
}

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
    const ScopedUserDefaultAside userDefault;

    juce::String error;
    auto plugin = TestHost::get().createInstance (PluginFormatKind::vst3, 48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error.toStdString();

    const auto first = factoryPresets().getChildFile ("Default.preset");
    juce::MemoryBlock hostState;
    plugin->getStateInformation (hostState);
    const auto document = juce::parseXML (first);
    ASSERT_NE (document, nullptr);
    const auto state = withPluginBlob (PluginFormatKind::vst3, hostState, makePluginBlob (*document));
    plugin->setStateInformation (state.getData(), (int) state.getSize());
    ASSERT_TRUE (differencesFrom (*plugin, first).isEmpty()) << describe (differencesFrom (*plugin, first));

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
            ASSERT_FALSE (differencesFrom (*plugin, preset).isEmpty()) << "the presets must differ";
            mouse.click (window.onScreen (nextButton));
            const auto loaded = runHostLoopUntil ([&] { return differencesFrom (*plugin, preset).isEmpty(); }, 5000);
            EXPECT_TRUE (loaded) << describe (differencesFrom (*plugin, preset));
        }
    }
    plugin.reset();
}
