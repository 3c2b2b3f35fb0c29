#pragma once

#include <filesystem>
#include <iterator>

// The threads this process has now.
inline int countThreads()
{
    const std::filesystem::directory_iterator tasks ("/proc/self/task");
    return (int) std::distance (std::filesystem::begin (tasks), std::filesystem::end (tasks));
}
