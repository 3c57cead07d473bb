/*
 * Shows a preset's picture shrunk to a small square and takes one dropped picture file as that
 * preset's new picture. showPreset records which preset file is shown and whether it may be
 * changed, and the drag callbacks read both to decide whether to accept a drag. filesDropped reads
 * the preset file, sets the picture in it and writes the file back, then shows the picture the
 * file now holds. clear forgets the preset, so no later drop can write to it.
 */
#include "browsers/PresetImagePreview.h"

#include "presets/PresetFile.h"

namespace
{
bool isPictureName (const juce::String& path)
{
    for (const auto* extension : { ".png", ".jpg", ".gif", ".jpeg" })
        if (path.endsWithIgnoreCase (extension))
            return true;
    return false;
}
} // namespace

PresetImagePreview::PresetImagePreview (PresetTranslatorThudmor* translatorToUse)
    : translator (translatorToUse)
{
}

void PresetImagePreview::showPreset (const juce::File& newPreset, const juce::Image& picture, bool canEdit)
{
    preset = newPreset;
    editable = canEdit;
    showPicture (picture);
}

void PresetImagePreview::clear()
{
    preset = juce::File();
    editable = false;
    if (shown.isValid())
    {
        shown = {};
        repaint();
    }
}

void PresetImagePreview::showPicture (const juce::Image& picture)
{
    // Every valid picture is squeezed to shownSize by shownSize, so a 100 x 100 picture is drawn
    // at 50 x 50. An invalid one shows nothing.
    shown = picture.isValid() ? picture.rescaled (shownSize, shownSize) : juce::Image();
    repaint();
}

bool PresetImagePreview::isInterestedInFileDrag (const juce::StringArray& files)
{
    return editable && preset.existsAsFile() && files.size() == 1 && isPictureName (files[0]);
}

void PresetImagePreview::fileDragEnter (const juce::StringArray&, int, int)
{
    hovering = true;
    repaint();
}

void PresetImagePreview::fileDragExit (const juce::StringArray&)
{
    hovering = false;
    repaint();
}

void PresetImagePreview::filesDropped (const juce::StringArray& files, int, int)
{
    hovering = false;
    repaint();
    // The same test that accepted the drag is applied again here, so a drop reaches the preset
    // file only while it still exists and may be changed.
    if (! isInterestedInFileDrag (files))
        return;

    const auto picture = juce::ImageFileFormat::loadFrom (juce::File (files[0]));
    PresetFile file (translator);
    // Any failed step (an unreadable picture, an unreadable preset, a refused image) returns
    // before the file is written.
    if (! picture.isValid() || ! file.read (preset.getFullPathName()) || ! file.setImage (picture))
        return;
    if (file.write (preset.getFullPathName()))
        showPicture (file.getImage());
}

void PresetImagePreview::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black);
    if (shown.isValid())
        g.drawImageAt (shown, 2, 2);
    if (hovering)
        g.fillAll (juce::Colours::yellow.withAlpha (0.5f));
    g.setColour (juce::Colour (0xff555555).withAlpha (0.15f));
    g.drawRect (getLocalBounds(), 1);
    g.setColour (juce::Colours::black);
    g.drawRect (getLocalBounds().reduced (1), 1);
}
