#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

// A preset load writes the parameter values straight into the processor's store, which tells
// no one. Held around a load from the editor, this tells the host afterwards about every
// automatable value the load changed (as one gesture each), so that the host shows, saves and
// automates the preset's values rather than the old ones.
class ScopedHostParameterSync final
{
public:
    // A null processor (no host) makes this do nothing.
    explicit ScopedHostParameterSync (juce::AudioProcessor* processor);
    ~ScopedHostParameterSync();

    ScopedHostParameterSync (const ScopedHostParameterSync&) = delete;
    ScopedHostParameterSync& operator= (const ScopedHostParameterSync&) = delete;

private:
    juce::AudioProcessor* processor;
    std::vector<float> before;
};
