#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class LookAndFeelVM;

// What the widgets of one editor draw with: the button faces and lamp, the sample browser's
// button pictures, and a look and feel for menus and popups. Decoded once per editor. The
// pictures are drawn at half their pixel size.
struct EditorResources
{
    EditorResources();
    ~EditorResources();

    EditorResources (const EditorResources&) = delete;
    EditorResources& operator= (const EditorResources&) = delete;

    // Where the lamp goes on the square face, in the face's drawn (half-size) coordinates: the
    // face has the lamp's unlit socket there.
    [[nodiscard]] static juce::Rectangle<float> lampAreaOnSquareFace() { return { 10.0f, 20.0f, 20.0f, 20.0f }; }

    // The logos the information page shows by name, "WhiteVellmark" and "WhiteThudmor", into
    // the process-wide named images.
    static void registerInformationLogos();

    juce::Image squareFace;        // 80 x 80, drawn at 40 x 40
    juce::Image lamp;              // 40 x 40, drawn over the square face
    juce::Image tallFace;          // 80 x 60
    juce::Image shortFace;         // 80 x 40
    juce::Image browserButton;     // 80 x 60, the sample browser's PREV and NEXT
    juce::Image wideBrowserButton; // 100 x 60, the sample browser's LOAD SAMPLE
    std::unique_ptr<LookAndFeelVM> lookAndFeel;
};
