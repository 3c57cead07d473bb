#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A picture field that takes one dropped picture file (PNG, JPEG or GIF), rescaled to its
// picture size. Listeners hear of every picture dropped.
class ImageHolder final : public juce::Component, public juce::FileDragAndDropTarget, public juce::ChangeBroadcaster
{
public:
    explicit ImageHolder (int pictureWidth = 100, int pictureHeight = 100, bool readOnly = false);

    void paint (juce::Graphics&) override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    // The picture shown (null when empty); a picture set is shown as it is.
    [[nodiscard]] const juce::Image& getImage() const noexcept { return image; }
    void setImage (const juce::Image& picture);

    [[nodiscard]] bool isDragHovering() const noexcept { return dragHover; }

private:
    bool readOnly;
    int pictureWidth;
    int pictureHeight;
    bool dragHover = false;
    juce::Image image;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ImageHolder)
};
