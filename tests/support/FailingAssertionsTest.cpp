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

TEST (FailingAssertions, OnlyTheExpectedLocationIsLetThrough)
{
    {
        const ExpectedJuceAssertion expected ("Probe.cpp:7");
        juce::Logger::writeToLog ("JUCE Assertion failure in Probe.cpp:7");
        EXPECT_NONFATAL_FAILURE (juce::Logger::writeToLog ("JUCE Assertion failure in Probe.cpp:77"),
                                 "JUCE Assertion failure in");
    }
    EXPECT_NONFATAL_FAILURE (juce::Logger::writeToLog ("JUCE Assertion failure in Probe.cpp:7"),
                             "JUCE Assertion failure in");
}
