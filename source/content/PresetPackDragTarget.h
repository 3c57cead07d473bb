#pragma once

#include "content/PackInstallDialogue.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The strip along the bottom of the editor where add-on packs (".thd" files) are dropped to
// install them. It lies over the controls there but never takes their clicks: it answers a
// hit only while no pointer of this process is over the editor, which is the case while a
// file is dragged in from another program (the pointer then belongs to that program).
class PresetPackDragTarget final : public juce::Component, public juce::FileDragAndDropTarget
{
public:
    // The dialogue asks and tells for every installation started here (the editor's windows
    // when none is given).
    explicit PresetPackDragTarget (std::shared_ptr<PackInstallDialogue> dialogue = {});

    void paint (juce::Graphics&) override;
    bool hitTest (int x, int y) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    [[nodiscard]] bool isDragHovering() const noexcept { return dragHover; }

    static constexpr int height = 70;
    static constexpr const char* hoverText = "Install Add-On Pack";

private:
    [[nodiscard]] bool isAPointerOverTheEditor() const;

    bool dragHover = false;
    std::shared_ptr<PackInstallDialogue> dialogue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPackDragTarget)
};
