/*
 * Pictures the preset manager over the real editor. Helpers write a user library on disk and
 * search snapshots for an exact colour. The test opens the manager, selects a factory preset,
 * switches to the user tree, selects the described and pictured preset, and writes snapshots at
 * each stage. The snapshots also serve as evidence: the selected-row colour and the preset picture
 * are checked inside them, next to the name and blurb the manager shows.
 */
#include "browsers/PresetFolderRig.h"
#include "browsers/PresetMenu.h"
#include "browsers/PresetTreeRig.h"
#include "browsers/XmlPresetMenu.h"
#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "editor/VellmarkKick7702AudioProcessorEditor.h"
#include "params/EditorParameterStore.h"
#include "presets/PresetFile.h"

namespace
{
const juce::Colour selectedRow (0xff884c4f);

// A user library of the kind a producer keeps: a few folders, one preset described and
// pictured.
juce::File writeUserLibrary (const juce::File& root)
{
    PresetFolderRig::build (root, { "Big Room.preset", "Sub Drop.preset", "Client Work.preset/Final Kick.preset",
                                    "Client Work.preset/Final Kick v2.preset", "Sketches.preset/" });
    const auto described = root.getChildFile ("Client Work.preset/Final Kick v2.preset");
    // The rig writes the preset, which is read back, given a picture and written over itself, so
    // the one file holds both the blurb and the image.
    PresetFile preset;
    preset.read (PresetFolderRig::writePreset (described, 420.0f,
                                               "Tight, punchy club kick with a short tail. Sits under a rolling "
                                               "bassline without masking it.")
                     .getFullPathName());
    // The image is cleared when made, then filled with a diagonal gradient so the picture area
    // holds drawn, uneven pixels.
    juce::Image picture (juce::Image::RGB, 100, 100, true);
    {
        juce::Graphics g (picture);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe0a040), 0.0f, 0.0f, juce::Colour (0xff802020),
                                                 100.0f, 100.0f, false));
        g.fillAll();
    }
    preset.setImage (picture);
    preset.write (described.getFullPathName());
    return described;
}

// Compares exact ARGB values and stops at the first match, so the colour must appear unblended
// somewhere in the area; an empty area gives false.
bool hasColour (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour)
{
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y) == colour)
                return true;
    return false;
}
} // namespace

// The main preset manager open over the editor at zoom 1: the factory tree with a folder open
// and a preset selected, then the user tree with a described and pictured preset selected.
TEST (ManagerPictures, FactoryAndUserTreesOverTheEditor)
{
    const PresetFolderRig folders (PresetFolderRig::Factory::shipped);
    const auto described = writeUserLibrary (folders.userRoot());
    VellmarkKick7702AudioProcessor processor;
    std::unique_ptr<VellmarkKick7702AudioProcessorEditor> editor (
        dynamic_cast<VellmarkKick7702AudioProcessorEditor*> (processor.createEditor()));
    ASSERT_NE (editor, nullptr);
    auto& store = editor->getPluginEditor().getStore();
    auto& menu = *dynamic_cast<XmlPresetMenu*> (store.getWrapper ("masterpresets"))->getMenu();

    // A change on master_file starts the manager; the test then waits for both trees to load and
    // for the fade-in to reach full alpha.
    store.sendMessageFromEditor (PMsgFloat (PMsg::change, store.getKeyIndex ("master_file"), 1.0f));
    ASSERT_TRUE (waitForTree (menu.getFactoryBrowser()));
    ASSERT_TRUE (waitForTree (menu.getUserBrowser()));
    auto& factoryTree = menu.getFactoryBrowser().getTree();
    factoryTree.setSelectedFile (folders.factoryRoot().getChildFile ("House.preset/Deep House.preset"));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return factoryTree.getNumSelectedFiles() == 1; }));
    ASSERT_TRUE (runMessageLoopUntil ([&] { return menu.getAlpha() >= 1.0f; }));
    runMessageLoopFor (250); // the fade's last frame

    const auto factoryPicture = writeSnapshot (*editor, "preset-manager-factory");
    // The browser's bounds are relative to the menu; adding the menu's position puts them in the
    // editor's coordinates, which the snapshot uses. The same area is checked again in the user
    // picture.
    const auto treeArea = menu.getFactoryBrowser().getBounds() + menu.getPosition();
    EXPECT_TRUE (hasColour (factoryPicture, treeArea, selectedRow)) << "the selected row is highlighted";
    EXPECT_EQ (menu.getNameDisplay().getText(), "Deep House");

    SyntheticMouse mouse;
    auto& userButton = menu.getControlRow().getUserButton();
    // The click switches to the user tree; the selection is then set directly on it.
    mouse.click (userButton, SyntheticMouse::centreOf (userButton));
    auto& userTree = menu.getUserBrowser().getTree();
    userTree.setSelectedFile (described);
    ASSERT_TRUE (runMessageLoopUntil ([&] { return userTree.getSelectedFile (0) == described; }));
    // A short pump lets the name, blurb and picture follow the new selection before the snapshot.
    runMessageLoopFor (50);

    const auto userPicture = writeSnapshot (*editor, "preset-manager-user");
    EXPECT_TRUE (hasColour (userPicture, treeArea, selectedRow));
    EXPECT_EQ (menu.getNameDisplay().getText(), "Final Kick v2");
    EXPECT_TRUE (menu.getBlurbViewer().getEditor().getText().startsWith ("Tight, punchy"));
    const auto pictureArea = menu.getPicture().getBounds() + menu.getPosition();
    // reduced (10) keeps the check away from the picture's edge.
    EXPECT_TRUE (hasDrawing (userPicture, pictureArea.reduced (10)));
    // A second picture of the manager alone, at scale 2.
    writeSnapshot (menu, "preset-manager-user-zoom-2", 2.0f);
}
