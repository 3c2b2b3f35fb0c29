#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

using Clock = std::chrono::steady_clock;

inline double secondsSince (Clock::time_point start)
{
    return std::chrono::duration<double> (Clock::now() - start).count();
}

// Polls `condition` for up to `timeoutSeconds`; true once it holds.
inline bool waitUntil (const std::function<bool()>& condition, double timeoutSeconds = 5.0)
{
    const auto start = Clock::now();

    while (! condition())
    {
        if (secondsSince (start) > timeoutSeconds)
            return false;

        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }

    return true;
}

inline std::optional<std::string> neverAnswer (const std::string&) { return std::nullopt; }
