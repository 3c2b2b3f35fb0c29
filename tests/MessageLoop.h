#pragma once

// The framework's message loop, run by a test as a host runs it while idle: in steps, never as a
// nested loop, which the plug-in's build does not allow.

#include "WaitUntil.h"

#include <juce_events/juce_events.h>

namespace juce
{
// One step of the framework's event loop: what its plug-in wrappers call from the host's idle time.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// Handles the messages and window events that come for `milliseconds`.
inline void runMessageLoop (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    do
    {
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
    }
    while (juce::Time::getMillisecondCounter() < end);
}

// Runs the message loop until `condition` holds; true once it does.
inline bool runMessageLoopUntil (const std::function<bool()>& condition, double timeoutSeconds = 5.0)
{
    return waitUntil (condition, timeoutSeconds, [] { runMessageLoop (10); });
}
