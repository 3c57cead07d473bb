#include "core/processor/VellmarkKick7702AudioProcessor.h"
#include "editor/ThudmorEditorHook.h"

// What every plug-in format calls to make an instance.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    installThudmorEditor();
    return new VellmarkKick7702AudioProcessor();
}
