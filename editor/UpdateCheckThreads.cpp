#include "UpdateCheckThreads.h"

#include <system_error>

#if JUCE_LINUX || JUCE_BSD
 #include <curl/curl.h>
 #include <dlfcn.h>
#endif

JUCE_IMPLEMENT_SINGLETON (UpdateCheckThreads)

UpdateCheckThreads::UpdateCheckThreads()
{
   #if JUCE_LINUX || JUCE_BSD
    // libcurl waits for its resolver thread when a request is called off during a name lookup, unless
    // the request asked for quick exit, as ours do: then that thread is left to finish the lookup on
    // its own, in libcurl's code, so libcurl stays loaded even after this module has been unloaded.
    Dl_info httpClient;

    if (dladdr (reinterpret_cast<void*> (&curl_easy_init), &httpClient) != 0)
        dlopen (httpClient.dli_fname, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
   #endif
}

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
