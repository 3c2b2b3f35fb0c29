/*
 * Wraps the platform's own counting semaphore: a Windows semaphore object, or an unnamed POSIX
 * semaphore elsewhere, each starting at count zero. Construction throws std::system_error when the
 * system refuses, so any constructed object holds a working semaphore. post adds one count, and
 * wait and waitFor each take one.
 */
#include "WakeUpSemaphore.h"

#include <system_error>

#if defined (_WIN32)
 #include <windows.h>

WakeUpSemaphore::WakeUpSemaphore()
    : handle (CreateSemaphoreW (nullptr, 0, MAXLONG, nullptr))
{
    if (handle == nullptr)
        throw std::system_error (static_cast<int> (GetLastError()), std::system_category(), "CreateSemaphoreW");
}

WakeUpSemaphore::~WakeUpSemaphore()
{
    CloseHandle (handle);
}

void WakeUpSemaphore::post()
{
    ReleaseSemaphore (handle, 1, nullptr);
}

void WakeUpSemaphore::wait()
{
    WaitForSingleObject (handle, INFINITE);
}

void WakeUpSemaphore::waitFor (std::chrono::milliseconds timeout)
{
    // Returns nothing, so the caller cannot tell a timeout from a consumed post.
    WaitForSingleObject (handle, static_cast<DWORD> (timeout.count()));
}

#else
 #include <cerrno>
 #include <ctime>

WakeUpSemaphore::WakeUpSemaphore()
{
    // A pshared of 0 shares the semaphore only among this process's threads.
    if (sem_init (&semaphore, 0, 0) != 0)
        throw std::system_error (errno, std::generic_category(), "sem_init");
}

WakeUpSemaphore::~WakeUpSemaphore()
{
    sem_destroy (&semaphore);
}

void WakeUpSemaphore::post()
{
    sem_post (&semaphore);
}

void WakeUpSemaphore::wait()
{
    // A signal handled by this thread interrupts the wait without a post.
    while (sem_wait (&semaphore) != 0 && errno == EINTR)
    {
    }
}

void WakeUpSemaphore::waitFor (std::chrono::milliseconds timeout)
{
    // Measured on the monotonic clock, so that a change of the system's time neither shortens nor
    // stretches the wait.
    timespec deadline {};
    clock_gettime (CLOCK_MONOTONIC, &deadline);
    // The carry keeps tv_nsec below a billion: 900,000,000 ns plus 250 ms gives 1,150,000,000, so
    // one second is added and tv_nsec becomes 150,000,000.
    const auto nanoseconds = deadline.tv_nsec + std::chrono::nanoseconds (timeout).count();
    deadline.tv_sec += static_cast<time_t> (nanoseconds / 1000000000);
    deadline.tv_nsec = static_cast<long> (nanoseconds % 1000000000);

    // A timeout fails with ETIMEDOUT, which ends the loop.
    while (sem_clockwait (&semaphore, CLOCK_MONOTONIC, &deadline) != 0 && errno == EINTR)
    {
    }
}
#endif
