#pragma once

#include <chrono>

#if ! defined (_WIN32)
 #include <semaphore.h>
#endif

// A counting semaphore that a real-time thread may post: posting never blocks, takes a lock or
// allocates. The standard library's semaphores and the framework's events may take a mutex, so this
// wraps the system's own: POSIX sem_t, or a Windows semaphore object.
class WakeUpSemaphore
{
public:
    WakeUpSemaphore();
    ~WakeUpSemaphore();

    WakeUpSemaphore (const WakeUpSemaphore&) = delete;
    WakeUpSemaphore& operator= (const WakeUpSemaphore&) = delete;

    void post();

    // Blocks until a post is there to consume.
    void wait();

    // The same, for at most `timeout`.
    void waitFor (std::chrono::milliseconds timeout);

private:
#if defined (_WIN32)
    void* handle;
#else
    sem_t semaphore;
#endif
};
