/*
 * Declares the installer's description panel, built once from the readme text and the picture,
 * with read-only access to both children so that their contents can be checked.
 */
#pragma once

#include "content/ImageHolder.h"

#include <juce_gui_basics/juce_gui_basics.h>

// What the pack installer shows under its question: the pack's picture and its readme.
class PresetPackDescriptionComponent final : public juce::Component
{
public:
    PresetPackDescriptionComponent (const juce::String& description, const juce::Image& picture);

    void resized() override;

    [[nodiscard]] const juce::TextEditor& getText() const noexcept { return text; }
    [[nodiscard]] const ImageHolder& getPicture() const noexcept { return picture; }

    // The size the constructor gives the panel; resized lays the children out within it.
    static constexpr int width = 360;
    static constexpr int height = 100;

private:
    juce::TextEditor text;
    ImageHolder picture{ 100, 100, true };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetPackDescriptionComponent)
};
