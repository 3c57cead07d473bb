#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>

// The sound's data that is no parameter (the layers' samples, the preset's name, ...): one
// XML entry per key, with a change flag per key for each of the consumers that pick changes
// up (the live voices, the offline render, the editor). Any thread; guarded by one lock.
class NonParameterData
{
public:
    static constexpr int consumerCount = 3;

    [[nodiscard]] std::unique_ptr<juce::XmlElement> getAllCopy() const;
    // The entry of `key` (any case), or null.
    [[nodiscard]] std::unique_ptr<juce::XmlElement> getCopy (const juce::String& key) const;

    // Adds or replaces the entry named by the element's tag, raising its flags.
    void set (const juce::XmlElement& entry);
    // Replaces everything with the children (and attributes) of `data`.
    void replaceAll (const juce::XmlElement& data);
    // Adds or replaces each child of `data`, keeping the other entries.
    void merge (const juce::XmlElement& data);

    // Whether the entry changed since `consumer` last asked; clears its flag.
    bool takeChanged (const juce::String& key, int consumer);
    void markAllChanged();
    // Counts every raising of flags, so that a consumer can tell without the lock (and on an
    // audio thread) whether anything may have changed since it last looked.
    [[nodiscard]] std::uint64_t getChangeCount() const noexcept { return changeCount.load (std::memory_order_acquire); }

    [[nodiscard]] juce::CriticalSection& getLock() const noexcept { return lock; }

private:
    void raiseFlagsLocked (const juce::String& key);

    juce::XmlElement entries{ "data" };
    juce::HashMap<juce::String, int> changed{ 101 };
    std::atomic<std::uint64_t> changeCount{ 0 };
    mutable juce::CriticalSection lock;
};
