#pragma once

#include <juce_events/juce_events.h>

#include <functional>

// Runs the message loop for a while, so that timers, async updates and Value listeners fire.
void runMessageLoopFor (int milliseconds);

// Runs the message loop until the condition holds or the time runs out; returns the condition.
bool runMessageLoopUntil (const std::function<bool()>& condition, int timeoutMilliseconds = 5000);
