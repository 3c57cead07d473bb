/*
 * Drives JUCE's Linux message queue by hand, for a fixed time or until a condition holds, in tests
 * that have no running dispatch loop. runMessageLoopUntil checks its condition between 5 ms runs
 * of runMessageLoopFor.
 */
#include "common/MessageLoop.h"

// JUCE's Linux message loop step, declared only inside its modules.
namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

void runMessageLoopFor (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    while (! condition())
    {
        // Checked once more at the deadline, so a state reached in the last slice still counts.
        if (juce::Time::getMillisecondCounter() >= end)
            return condition();
        runMessageLoopFor (5);
    }
    return true;
}
