#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class PresetTranslatorThudmor;

// The picture of the preset shown in the manager. A picture file dropped on it becomes the
// preset's picture (stored in the preset file, at 100 x 100), for presets the user may change.
// The preset file is the only source: a picture is never taken from another preset that
// once had the same path.
class PresetImagePreview final : public juce::Component, public juce::FileDragAndDropTarget
{
public:
    static constexpr int shownSize = 50;

    explicit PresetImagePreview (PresetTranslatorThudmor* translator);

    // Shows the preset's picture (null for none); `editable` when pictures may be dropped on it.
    void showPreset (const juce::File& preset, const juce::Image& picture, bool editable);
    void clear();

    [[nodiscard]] const juce::Image& getShownImage() const noexcept { return shown; }
    [[nodiscard]] bool isDragHovering() const noexcept { return hovering; }

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    void paint (juce::Graphics& g) override;

private:
    void showPicture (const juce::Image& picture);

    PresetTranslatorThudmor* translator;
    juce::File preset;
    bool editable = false;
    bool hovering = false;
    juce::Image shown;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetImagePreview)
};
