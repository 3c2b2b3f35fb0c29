#pragma once

#include <chrono>
#include <functional>
#include <thread>

using Clock = std::chrono::steady_clock;

inline double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

inline void pauseBriefly() { std::this_thread::sleep_for (std::chrono::milliseconds (5)); }

// Checks `condition` for up to `timeoutSeconds`, with `pause` between the checks; true once it holds.
inline bool waitUntil (const std::function<bool()>& condition,
                       double timeoutSeconds = 5.0,
                       const std::function<void()>& pause = pauseBriefly)
{
    const auto start = Clock::now();

    while (! condition())
    {
        if (secondsSince (start) > timeoutSeconds)
            return false;

        pause();
    }

    return true;
}
