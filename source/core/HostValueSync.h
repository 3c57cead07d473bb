#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// A preset load writes the parameter store directly, which the host does not see: a host
// that shows or records parameters would keep the old values. Made before a load, this
// remembers what the host knows; tellHost() then reports each parameter the load changed as
// one complete edit (begin, value, end), as if the user had set it.
class HostValueSync
{
public:
    explicit HostValueSync (juce::AudioProcessor* processor);

    // The number of parameters reported.
    int tellHost();

private:
    juce::AudioProcessor* processor;
    std::vector<float> before;
};
