#include "engine/VoiceParameters.h"

#include "params/ProcessorParameterStore.h"

void VoiceParameters::readFrom (ProcessorParameterStore& store) noexcept
{
    for (int n = 0; n < Param::count; ++n)
        values[(size_t) n] = confine ((Param::Number) n, store.getValue (n));
    compatibilityMode = store.getCompatibilityMode();

    // Reading a segment prepares the ramp for this block, once, for both live voices.
    if (live)
        for (const auto n : rampedParameters)
            ramps[(size_t) n] = store.getRampSegment (n);
}
