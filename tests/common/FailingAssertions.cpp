/*
 * Turns JUCE assertion log lines into test failures while a FailingAssertions logger is installed,
 * except for the location an ExpectedJuceAssertion currently names. logMessage echoes every
 * message to stderr, ignores non-assertion lines, then fails the running test or marks that an
 * assertion fired between tests.
 */
#include "common/FailingAssertions.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>

namespace
{
// JUCE's own wording of a failed assertion.
constexpr auto assertionPrefix = "JUCE Assertion failure in ";

// Atomic because logMessage can run on a thread other than the one that sets it.
std::atomic<const char*> expectedLocation{ nullptr };
} // namespace

ExpectedJuceAssertion::ExpectedJuceAssertion (const char* location) { expectedLocation = location; }

ExpectedJuceAssertion::~ExpectedJuceAssertion() { expectedLocation = nullptr; }

FailingAssertions::FailingAssertions() { juce::Logger::setCurrentLogger (this); }

FailingAssertions::~FailingAssertions() { juce::Logger::setCurrentLogger (nullptr); }

void FailingAssertions::logMessage (const juce::String& message)
{
    std::fprintf (stderr, "%s\n", message.toRawUTF8());
    if (! message.startsWith (assertionPrefix))
        return;
    if (const auto* expected = expectedLocation.load(); expected != nullptr && message.endsWith (expected))
        return;

    // ADD_FAILURE needs a running test; outside one, the flag is left for firedOutsideTests.
    if (testing::UnitTest::GetInstance()->current_test_info() == nullptr)
        outsideTests = true;
    else
        ADD_FAILURE() << message;
}
