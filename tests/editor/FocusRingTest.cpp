/*
 * Tests the focus ring on eight kinds of controls at zoom 1 and 2. Each control is reached with
 * Tab, and a snapshot with the ring is compared against one taken after a mouse press hides the
 * ring. The changed pixels must cover most of the ring's length and stay within the control's
 * bounds, and the control must keep the focus. Crops around each control are written as PNG files
 * for a person to check.
 */
#include "xmlgui/FocusRing.h"
#include "editor/KeyboardEditorRig.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Counts differing pixels in the area. The area must lie inside both images.
int changedPixels (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    int changed = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                ++changed;
    return changed;
}

void writePicture (const juce::Image& image, const juce::String& name)
{
    auto file = getSnapshotFolder().getChildFile (name + ".png");
    // Deleted first because the file stream writes on after any existing content.
    file.deleteFile();
    if (juce::FileOutputStream stream (file); stream.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, stream);
}
} // namespace

// The ring round the focused control, on every kind of control, at zoom 1 and 2: drawn while
// the keyboard is used, gone after a mouse press. The pictures are written for a person to see.
TEST (FocusRing, ShowsOnEveryKindOfControlAtBothZoomsWhileTheKeyboardIsUsed)
{
    KeyboardEditorRig rig;
    struct Target
    {
        const char* name;
        // Looked up each time it is used, through the rig's wrappers and elements.
        std::function<juce::Component&()> control;
    };
    const Target targets[] = {
        { "knob", [&]() -> juce::Component& { return rig.knob ("body_decay"); } },
        { "compact-knob", [&]() -> juce::Component& { return rig.knob ("tweaks_velsens"); } },
        { "switch", [&]() -> juce::Component& { return rig.button ("body_splitattack"); } },
        { "button", [&]() -> juce::Component& { return rig.button ("master_next"); } },
        { "text-button", [&]() -> juce::Component& { return rig.element ("attack_file").getChildComponent (2)[0]; } },
        { "selector", [&]() -> juce::Component& { return rig.wrapper<XmlMultiCompact> ("body_mode").getButton(); } },
        { "popup-selector", [&]() -> juce::Component& { return rig.element ("tweaks_hpf"); } },
        { "layer-switch",
          [&]() -> juce::Component&
          { return rig.wrapper<AttackEnableButton> ("attackoverlay_enable1").getLampButton(); } },
    };

    for (const int zoom : { 1, 2 })
    {
        rig.editor->setSize (222 * zoom, 750 * zoom);
        runMessageLoopFor (50);
        for (const auto& target : targets)
        {
            SCOPED_TRACE (juce::String (target.name) + " at zoom " + juce::String (zoom));
            auto& control = target.control();
            // The compact knob and the popup live in the EDIT panel.
            auto& edit = rig.element ("tweaks");
            const bool inEdit = edit.isParentOf (&control);
            // The EDIT panel is toggled only when its visibility disagrees with where the control
            // lives. The switch is a change of master_edit to 1 or 0, sent through the store as if
            // it came from the editor.
            if (inEdit != edit.isVisible())
            {
                rig.store().sendMessageFromEditor (
                    PMsgFloat (PMsg::change, rig.store().getKeyIndex ("master_edit"), inEdit ? 1.0f : 0.0f));
                // The panel fades in or out: the pictures are taken once it has.
                ASSERT_TRUE (runMessageLoopUntil ([&] { return edit.isVisible() == inEdit; }));
                runMessageLoopFor (400);
            }
            ASSERT_TRUE (
                runMessageLoopUntil ([&] { return control.isShowing() && (! inEdit || edit.getAlpha() >= 1.0f); }));

            ASSERT_TRUE (rig.tabTo (control));
            runMessageLoopFor (50); // the framework makes its outline after the focus moved
            ASSERT_TRUE (FocusRing::isShowing());
            const auto withRing = rig.editor->createComponentSnapshot (rig.editor->getLocalBounds());
            // The crop reaches 6 pixels per zoom step beyond the control, clipped to the picture.
            const auto area = rig.editor->getLocalArea (&control, control.getLocalBounds()).expanded (6 * zoom);
            writePicture (withRing.getClippedImage (area.getIntersection (withRing.getBounds())),
                          "focus-ring-" + juce::String (target.name) + "-zoom" + juce::String (zoom));

            // Marks the mouse as used, which hides the ring without moving the focus.
            FocusRing::mouseUsed();
            runMessageLoopFor (20);
            const auto without = rig.editor->createComponentSnapshot (rig.editor->getLocalBounds());
            const auto ring = rig.editor->getLocalArea (&control, control.getLocalBounds());
            // At least most of the ring's length, in pixels of this zoom.
            EXPECT_GT (changedPixels (withRing, without, ring), (ring.getWidth() + ring.getHeight()) * 3 / 2);
            const auto around = ring.expanded (8 * zoom).getIntersection (withRing.getBounds());
            // Widening the area by 8 pixels per zoom step must add no changed pixels.
            EXPECT_EQ (changedPixels (withRing, without, around), changedPixels (withRing, without, ring))
                << "the ring stays inside its control";
            EXPECT_EQ (rig.focused(), &control) << "a hidden ring keeps the focus";
        }
    }
    // The whole editor at zoom 2, with the ring hidden after the last target.
    writePicture (rig.editor->createComponentSnapshot (rig.editor->getLocalBounds()), "focus-ring-editor-zoom2");
}
