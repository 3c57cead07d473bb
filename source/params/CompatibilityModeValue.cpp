#include "params/CompatibilityModeValue.h"

// The juce::Value may only be touched on the message thread; a state restored on the
// host's thread updates it from there.
class CompatibilityModeValue::Sync final : public juce::AsyncUpdater, private juce::Value::Listener
{
public:
    explicit Sync (CompatibilityModeValue& m)
        : mode (m)
    {
        mode.value.addListener (this);
    }
    ~Sync() override
    {
        cancelPendingUpdate();
        mode.value.removeListener (this);
    }

    void handleAsyncUpdate() override { mode.value = mode.now.load (std::memory_order_relaxed); }

private:
    // Someone set the value directly (a selector): keep the audio thread's copy in step.
    void valueChanged (juce::Value& changed) override
    {
        mode.now.store ((int) changed.getValue(), std::memory_order_relaxed);
    }

    CompatibilityModeValue& mode;
};

CompatibilityModeValue::CompatibilityModeValue (int initialMode)
    : value (juce::var (initialMode))
    , now (initialMode)
    , sync (std::make_unique<Sync> (*this))
{
}

CompatibilityModeValue::~CompatibilityModeValue() = default;

void CompatibilityModeValue::set (int mode)
{
    now.store (mode, std::memory_order_relaxed);

    if (juce::MessageManager::existsAndIsCurrentThread())
        value = mode;
    else
        sync->triggerAsyncUpdate();
}
