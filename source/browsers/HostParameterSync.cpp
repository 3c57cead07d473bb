/*
 * Snapshots every parameter's value on construction. On destruction, each parameter whose value
 * now differs is reported to the host as a begin, value-changed and end gesture. Values are
 * compared by exact float equality against the snapshot at the same index.
 */
#include "browsers/HostParameterSync.h"

ScopedHostParameterSync::ScopedHostParameterSync (juce::AudioProcessor* processorToUse)
    : processor (processorToUse)
{
    if (processor == nullptr)
        return;
    for (const auto* parameter : processor->getParameters())
        before.push_back (parameter->getValue());
}

ScopedHostParameterSync::~ScopedHostParameterSync()
{
    if (processor == nullptr)
        return;

    const auto& parameters = processor->getParameters();
    // Only indexes present in both the snapshot and the current list are compared.
    for (size_t i = 0; i < before.size() && i < (size_t) parameters.size(); ++i)
    {
        auto* parameter = parameters[(int) i];
        const auto value = parameter->getValue();
        if (value == before[i])
            continue;
        parameter->beginChangeGesture();
        parameter->sendValueChangedMessageToListeners (value);
        parameter->endChangeGesture();
    }
}
