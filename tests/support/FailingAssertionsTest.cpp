#include "common/FailingAssertions.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace
{
void failAnAssertion()
{
#if JUCE_LOG_ASSERTIONS
    jassertfalse;
#else
    // Builds without JUCE's assertions: the line they would log.
    juce::Logger::writeToLog ("JUCE Assertion failure in Probe.cpp:1");
#endif
}
} // namespace

// Outside a debugger JUCE only logs a failed assertion; the suite must not pass over it.
TEST (FailingAssertions, AJuceAssertionFailsTheRunningTest)
{
    EXPECT_NONFATAL_FAILURE (failAnAssertion(), "JUCE Assertion failure in");
}
