/*
 * Collects dropped .thd files and installs them one after another through one shared dialogue,
 * darkening the strip with the hover text while a pack drag is over it. A drag is accepted only
 * when every file in it is a pack. hitTest hands clicks to the controls below whenever a pointer
 * of this process is over the editor.
 */
#include "content/PresetPackDragTarget.h"

#include "content/EditorPackDialogue.h"
#include "content/PackFormat.h"
#include "content/PresetPack.h"

namespace
{
// Installs the packs one after the other: each may ask its questions before the next starts.
void installInTurn (std::shared_ptr<juce::StringArray> packs, int index, std::shared_ptr<PackInstallDialogue> dialogue)
{
    // The chain ends after the last pack.
    if (index >= packs->size())
        return;
    // The outcome is ignored: the next pack starts after a failure or a refusal as well.
    PresetPack::install (juce::File ((*packs)[index]), dialogue,
                         [packs, index, dialogue] (const PresetPack::Outcome&)
                         {
                             // After the installation has let go of its temporary folder.
                             juce::MessageManager::callAsync ([packs, index, dialogue]
                                                              { installInTurn (packs, index + 1, dialogue); });
                         });
}
} // namespace

PresetPackDragTarget::PresetPackDragTarget (std::shared_ptr<PackInstallDialogue> dialogueToUse)
    : dialogue (dialogueToUse != nullptr ? std::move (dialogueToUse) : std::make_shared<EditorPackDialogue>())
{
    setName ("pack drop zone");
    // The strip takes clicks itself but never passes them to children.
    setInterceptsMouseClicks (true, false);
}

bool PresetPackDragTarget::isAPointerOverTheEditor() const
{
    const auto* editor = getTopLevelComponent();
    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
        if (const auto* under = source.getComponentUnderMouse();
            under != nullptr && (under == editor || editor->isParentOf (under)))
            return true;
    return false;
}

bool PresetPackDragTarget::hitTest (int, int)
{
    // A pointer of this process over the editor is a user at the controls: the click is theirs.
    return ! isAPointerOverTheEditor();
}

bool PresetPackDragTarget::isInterestedInFileDrag (const juce::StringArray& files)
{
    // An empty drag is refused.
    if (files.isEmpty())
        return false;
    for (const auto& file : files)
        if (! PackFormat::isPackFileName (file))
            return false;
    return true;
}

void PresetPackDragTarget::fileDragEnter (const juce::StringArray&, int, int)
{
    dragHover = true;
    repaint();
}

void PresetPackDragTarget::fileDragExit (const juce::StringArray&)
{
    dragHover = false;
    repaint();
}

void PresetPackDragTarget::filesDropped (const juce::StringArray& files, int, int)
{
    auto packs = std::make_shared<juce::StringArray>();
    for (const auto& file : files)
        if (PackFormat::isPackFileName (file))
            packs->add (file);

    dragHover = false;
    repaint();
    // The first installation starts here and each one starts the next when it ends.
    installInTurn (packs, 0, dialogue);
}

void PresetPackDragTarget::paint (juce::Graphics& g)
{
    // Outside a drag the strip draws nothing, so the controls below stay visible.
    if (! dragHover)
        return;
    g.fillAll (juce::Colours::black.withAlpha (0.6f));
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font (16.0f, juce::Font::bold));
    g.drawText (hoverText, getLocalBounds(), juce::Justification::centred, false);
}
