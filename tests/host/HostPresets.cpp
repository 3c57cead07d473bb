/*
 * Ties the host tests to the source tree's factory presets with four helpers: a locator for the
 * presets, a check of host parameter values against one preset file, and two scoped guards.
 * ScopedFactoryContent links the factory folder into a temporary XDG data folder, and its
 * destructor puts XDG_DATA_DIRS back as it was. ScopedUserDefaultAside moves the user's Default
 * preset to a sibling file and moves it back when it is destroyed.
 */
#include "host/HostPresets.h"

#include "host/ParameterTable.h"

#include <cstdlib>

juce::File factoryPresets() { return juce::File (THUDMOR_FACTORY_DIR).getChildFile ("Presets/main"); }

juce::StringArray hostDifferencesFrom (juce::AudioPluginInstance& plugin, const juce::File& preset)
{
    const auto document = juce::parseXML (preset);
    const auto* values = document != nullptr ? document->getChildByName ("float") : nullptr;
    if (values == nullptr)
        return { "cannot read " + preset.getFullPathName() };

    juce::StringArray differences;
    const auto& parameters = plugin.getParameters();
    for (size_t slot = 0; slot < hostParameterTable.size(); ++slot)
    {
        // Restored states use the latest compatibility ranges, so body_decay is normalised over
        // 15..3000 with skew 0.35. For example, 3000 ms gives 1.0, where the document range would
        // give about 0.85.
        const auto row = withLatestCompatibilityRanges (hostParameterTable[slot]);
        const juce::String key (row.key.data(), row.key.size());
        if (! values->hasAttribute (key))
            continue;
        const auto expected = row.normalise ((float) values->getDoubleAttribute (key));
        const auto shown = parameters[(int) slot]->getValue();
        // A tolerance of 1e-4 on the normalised scale allows for float rounding between the
        // preset's text value and the host's value.
        if (std::abs (shown - expected) > 1.0e-4f)
            differences.add (key + ": host " + juce::String (shown, 5) + ", preset " + juce::String (expected, 5));
    }
    return differences;
}

ScopedFactoryContent::ScopedFactoryContent()
{
    // The old value is kept for the destructor; if the variable was unset, the optional stays
    // empty and the variable is unset again later.
    if (const auto* old = std::getenv ("XDG_DATA_DIRS"))
        previous = juce::String (old);
    const auto vellmark = data.get().getChildFile ("Vellmark");
    vellmark.createDirectory();
    // A plug-in looks for content at <data dir>/Vellmark/Thudmor, so the link is made at that
    // depth; the true argument replaces any link already there.
    juce::File (THUDMOR_FACTORY_DIR).createSymbolicLink (vellmark.getChildFile ("Thudmor"), true);
    ::setenv ("XDG_DATA_DIRS", data.get().getFullPathName().toRawUTF8(), 1);
}

ScopedFactoryContent::~ScopedFactoryContent()
{
    if (previous)
        ::setenv ("XDG_DATA_DIRS", previous->toRawUTF8(), 1);
    else
        ::unsetenv ("XDG_DATA_DIRS");
}

ScopedUserDefaultAside::ScopedUserDefaultAside()
{
    const auto* dataHome = std::getenv ("XDG_DATA_HOME");
    // The fallback is the usual XDG default; juce::File expands the leading tilde to the home
    // folder.
    userDefault = juce::File (dataHome != nullptr ? dataHome : "~/.local/share")
                      .getChildFile ("Vellmark/Thudmor/Presets/main/Default.preset");
    aside = userDefault.getSiblingFile ("Default.aside");
    // When there is no user Default, nothing is set aside, so the destructor has nothing to move
    // back.
    if (userDefault.existsAsFile())
        userDefault.moveFileTo (aside);
}

ScopedUserDefaultAside::~ScopedUserDefaultAside()
{
    if (aside.existsAsFile())
        aside.moveFileTo (userDefault);
}
