#include "common/VirtualDisplay.h"
#include "host/HostPresets.h"
#include "host/HostWindow.h"
#include "host/ParameterTable.h"
#include "host/ScreenMouse.h"
#include "host/TestHost.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
// The master panel lies at (10, 545); FILE at (130, 30) in it, 40 x 20.
const juce::Point<int> fileButton{ 10 + 130 + 20, 545 + 30 + 10 };

// The vertical centres of a menu's rows of text, top to bottom: runs of light grey pixel rows
// tall enough for letters (a separator is a line one or two pixels high; the highlight is
// coloured).
std::vector<int> textRowsOf (const juce::Image& menu)
{
    std::vector<int> rows;
    int start = -1;
    for (int y = 0; y <= menu.getHeight(); ++y)
    {
        bool text = false;
        for (int x = 4; y < menu.getHeight() && x < menu.getWidth() - 16 && ! text; ++x)
        {
            const auto c = menu.getPixelAt (x, y);
            text = juce::jmin (c.getRed(), c.getGreen(), c.getBlue()) >= 150;
        }
        if (text && start < 0)
            start = y;
        else if (! text && start >= 0)
        {
            if (y - start >= 4)
                rows.push_back ((start + y - 1) / 2);
            start = -1;
        }
    }
    return rows;
}

// A menu window that opened since `before`, drawn with the given number of rows of text.
std::optional<juce::Rectangle<int>> waitForMenu (const ScreenMouse& mouse,
                                                 const std::vector<juce::Rectangle<int>>& before, size_t rows)
{
    std::optional<juce::Rectangle<int>> found;
    runHostLoopUntil (
        [&]
        {
            for (const auto& area : mouse.popupWindows())
                if (std::find (before.begin(), before.end(), area) == before.end()
                    && textRowsOf (mouse.grab (area)).size() == rows)
                {
                    found = area;
                    return true;
                }
            return false;
        },
        5000);
    return found;
}

// What the factory preset gives each host parameter it holds, normalised as the host sees it
// (in the document's ranges: no host state is restored here, so no compatibility mode
// narrows any).
std::vector<std::pair<size_t, float>> expectedHostValues (const juce::File& preset)
{
    std::vector<std::pair<size_t, float>> expected;
    const auto document = juce::parseXML (preset);
    const auto* floats = document != nullptr ? document->getChildByName ("float") : nullptr;
    if (floats == nullptr)
        return expected;
    for (size_t slot = 0; slot < hostParameterTable.size(); ++slot)
    {
        const auto& row = hostParameterTable[slot];
        const juce::String key (row.key.data(), row.key.size());
        if (floats->hasAttribute (key))
            expected.emplace_back (slot,
                                   juce::jlimit (0.0f, 1.0f, row.normalise ((float) floats->getDoubleAttribute (key))));
    }
    return expected;
}
} // namespace

// FILE, then Factory, then Hard, then its first preset "Clipped", each with the real pointer
// on the plug-in's own menu windows.
TEST (HostPresetMenuVST3, PickingAFactoryPresetInTheFileMenuSetsTheHostsParameters)
{
    juce::String why;
    ASSERT_TRUE (VirtualDisplay::ensure (why)) << why.toStdString();
    skipWelcomeScreen();
    const ScopedFactoryContent factory;

    const auto preset = factoryPresets().getChildFile ("Hard.preset/Clipped.preset");
    const auto expected = expectedHostValues (preset);
    ASSERT_GE (expected.size(), 30u);

    juce::String error;
    auto plugin = TestHost::get().createInstance (PluginFormatKind::vst3, 48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error.toStdString();
    const auto parameters = plugin->getParameters();

    const auto matches = [&]
    {
        return std::all_of (expected.begin(), expected.end(),
                            [&] (const auto& e)
                            { return std::abs (parameters[(int) e.first]->getValue() - e.second) < 1.0e-4f; });
    };
    ASSERT_FALSE (matches()) << "the preset must change something";

    ScreenMouse mouse;
    ASSERT_TRUE (mouse.isAvailable());
    {
        HostWindow window (*plugin);
        ASSERT_NE (window.getEditor(), nullptr);
        ASSERT_TRUE (window.waitForPluginView (mouse));
        ASSERT_TRUE (window.waitUntilDrawn (mouse));

        // FILE: Save..., Browse/Manage..., Factory, the user's own "Default", then Randomise
        // (Undo and Redo are greyed: nothing was edited yet).
        const auto popupsAtFirst = mouse.popupWindows().size();
        auto before = mouse.popupWindows();
        mouse.click (window.onScreen (fileButton));
        const auto fileMenu = waitForMenu (mouse, before, 5);

        ASSERT_TRUE (fileMenu.has_value()) << "the FILE menu did not open";
        const auto fileRows = textRowsOf (mouse.grab (*fileMenu));

        // Factory: the six style folders, then "Default".
        before = mouse.popupWindows();
        mouse.moveTo ({ fileMenu->getX() + 30, fileMenu->getY() + fileRows[2] });
        const auto factoryMenu = waitForMenu (mouse, before, 7);
        ASSERT_TRUE (factoryMenu.has_value()) << "the Factory submenu did not open";
        const auto factoryRows = textRowsOf (mouse.grab (*factoryMenu));

        // Hard: Clipped, Dirty Bits, Distorted, Hardstyle, Hum Drive.
        before = mouse.popupWindows();
        mouse.moveTo ({ factoryMenu->getX() + 30, factoryMenu->getY() + factoryRows[0] });
        const auto hardMenu = waitForMenu (mouse, before, 5);
        ASSERT_TRUE (hardMenu.has_value()) << "the Hard submenu did not open";
        const auto hardRows = textRowsOf (mouse.grab (*hardMenu));

        mouse.moveTo ({ hardMenu->getX() + 30, hardMenu->getY() + hardRows[0] });
        // A menu takes no click in its first quarter second, so that the press that opened it
        // cannot also pick from it.
        runHostLoopUntil ([] { return false; }, 400);
        mouse.click ({ hardMenu->getX() + 30, hardMenu->getY() + hardRows[0] });

        EXPECT_TRUE (runHostLoopUntil (matches, 5000));
        for (const auto& [slot, value] : expected)
            EXPECT_NEAR (parameters[(int) slot]->getValue(), value, 1.0e-4f) << hostParameterTable[slot].key;
        EXPECT_TRUE (runHostLoopUntil ([&] { return mouse.popupWindows().size() <= popupsAtFirst; }, 2000))
            << "the menus closed";
    }
    plugin.reset();
}
