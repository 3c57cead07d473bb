#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// JUCE's assertions, where the build compiles them in (JUCE_LOG_ASSERTIONS in the sanitizer
// build), only write a log line outside a debugger. While this logger is JUCE's current one,
// such a line fails the running test, or, outside any test, the whole run.
class FailingAssertions final : public juce::Logger
{
public:
    FailingAssertions();
    ~FailingAssertions() override;

    FailingAssertions (const FailingAssertions&) = delete;
    FailingAssertions& operator= (const FailingAssertions&) = delete;

    // Whether an assertion fired while no test was running.
    [[nodiscard]] bool firedOutsideTests() const noexcept { return outsideTests.load(); }

    void logMessage (const juce::String& message) override;

private:
    std::atomic<bool> outsideTests{ false };
};

// While it lives, the JUCE assertion at one location ("juce_String.cpp:2134") is logged but
// fails nothing: for input that JUCE's own code asserts on before the product can refuse it,
// such as the entry names of a damaged archive. One at a time.
class ExpectedJuceAssertion final
{
public:
    explicit ExpectedJuceAssertion (const char* location);
    ~ExpectedJuceAssertion();

    ExpectedJuceAssertion (const ExpectedJuceAssertion&) = delete;
    ExpectedJuceAssertion& operator= (const ExpectedJuceAssertion&) = delete;
};
