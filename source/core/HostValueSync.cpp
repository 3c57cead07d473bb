/*
 * Remembers each parameter's value on construction, then reports every one that differs as a
 * begin, value, end gesture; a null processor records and reports nothing.
 */
#include "core/HostValueSync.h"

HostValueSync::HostValueSync (juce::AudioProcessor* processorToWatch)
    : processor (processorToWatch)
{
    if (processor == nullptr)
        return;
    for (auto* parameter : processor->getParameters())
        before.push_back (parameter->getValue());
}

int HostValueSync::tellHost()
{
    if (processor == nullptr)
        return 0;

    int reported = 0;
    const auto& parameters = processor->getParameters();
    // Stops at the shorter list, so parameters beyond those recorded on construction are never
    // reported.
    for (size_t i = 0; i < before.size() && i < (size_t) parameters.size(); ++i)
    {
        auto* parameter = parameters[(int) i];
        const auto now = parameter->getValue();
        if (now == before[i])
            continue;
        parameter->beginChangeGesture();
        parameter->sendValueChangedMessageToListeners (now);
        parameter->endChangeGesture();
        ++reported;
    }
    return reported;
}
