/*
 * Builds the window a host opens. A resizer, set up with the base size, holds the editor core and
 * shows the core's artwork as its background. A host-key forwarder is added for VST3 and LV2 only.
 * The opening size comes from the saved zoom.
 */
#include "editor/VellmarkKick7702AudioProcessorEditor.h"

#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "editor/WindowSizes.h"

VellmarkKick7702AudioProcessorEditor::VellmarkKick7702AudioProcessorEditor (VellmarkKick7702AudioProcessor& p)
    : juce::AudioProcessorEditor (p)
    , processor (&p)
    , resizer (*this, WindowSizes::baseWidth, WindowSizes::baseHeight)
    , pluginEditor (p, resizer)
{
    resizer.setBackground (pluginEditor.getArtwork());
    addAndMakeVisible (resizer);

    if (p.wrapperType == juce::AudioProcessor::wrapperType_VST3
        || p.wrapperType == juce::AudioProcessor::wrapperType_LV2)
        hostKeys = std::make_unique<HostKeyForwarder> (*this);

    // With all displays' user area, openingSize falls back to the base size when the zoomed height
    // would not fit.
    const auto displayArea = juce::Desktop::getInstance().getDisplays().getTotalBounds (true);
    const auto size = WindowSizes::openingSize (DmPluginResizer::loadZoom(), displayArea);
    setSize (size.getWidth(), size.getHeight());
}

VellmarkKick7702AudioProcessorEditor::~VellmarkKick7702AudioProcessorEditor() = default;
