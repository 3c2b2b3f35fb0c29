#include "UpdateCheckThreads.h"

#include <system_error>

JUCE_IMPLEMENT_SINGLETON (UpdateCheckThreads)

void UpdateCheckThreads::start (std::shared_ptr<std::atomic<bool>> newVersionAvailable,
                                const juce::String& address)
{
    getInstance()->startCheck (std::move (newVersionAvailable), address);
}

size_t UpdateCheckThreads::getNumberOfThreads()
{
    auto* instance = getInstanceWithoutCreating();
    return instance != nullptr ? instance->checks.size() : 0;
}

UpdateCheckThreads::~UpdateCheckThreads()
{
    pendingRequests.cancelAll();

    for (auto& check : checks)
        check.thread.join();

    clearSingletonInstance();
}

void UpdateCheckThreads::startCheck (std::shared_ptr<std::atomic<bool>> newVersionAvailable,
                                     const juce::String& address)
{
    // Threads of checks that have ended are joined here, so they never pile up; joining them
    // takes no time.
    joinFinishedChecks();

    auto& check = checks.emplace_back();

    try
    {
        check.thread = std::thread ([this, &check, newVersionAvailable, address]
        {
            checkForNewVersion (*newVersionAvailable, address, pendingRequests);
            check.finished = true;
        });
    }
    catch (const std::system_error&)
    {
        // Without a thread there is no check, and the editor simply never shows the notice.
        checks.pop_back();
    }
}

void UpdateCheckThreads::joinFinishedChecks()
{
    checks.remove_if ([] (Check& check)
    {
        if (! check.finished)
            return false;

        check.thread.join();
        return true;
    });
}
