#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>

// The sound's compatibility mode, kept twice: a juce::Value for the message thread's widgets
// and a plain atomic copy that the audio thread reads at note start. Either side may be set;
// the other follows (a mode set off the message thread reaches the Value asynchronously).
class CompatibilityModeValue
{
public:
    explicit CompatibilityModeValue (int initialMode);
    ~CompatibilityModeValue();

    CompatibilityModeValue (const CompatibilityModeValue&) = delete;
    CompatibilityModeValue& operator= (const CompatibilityModeValue&) = delete;

    [[nodiscard]] int get() const noexcept { return now.load (std::memory_order_relaxed); }
    void set (int mode);
    [[nodiscard]] juce::Value& getValue() noexcept { return value; }

private:
    class Sync;

    juce::Value value;
    std::atomic<int> now;
    std::unique_ptr<Sync> sync;
};
