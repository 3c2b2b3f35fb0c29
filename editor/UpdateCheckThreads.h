#pragma once

#include "UpdateCheck.h"

#include <juce_events/juce_events.h>

#include <list>
#include <memory>
#include <thread>

// Owns every update thread of the module. An editor never waits for its check: the thread keeps
// the flag holder alive, so a late answer lands there and not in a destroyed editor. When the
// framework shuts down, before the module can be unloaded, the requests still waiting are called
// off and their threads joined, so none runs the module's code afterwards.
class UpdateCheckThreads : private juce::DeletedAtShutdown
{
public:
    // Starts one check of `address` on a thread of its own and returns at once (message thread).
    static void start (std::shared_ptr<std::atomic<bool>> newVersionAvailable,
                       const juce::String& address = getUpdateCheckAddress());

    // Checks whose threads have not been joined yet.
    static size_t getNumberOfThreads();

    JUCE_DECLARE_SINGLETON (UpdateCheckThreads, false)

private:
    struct Check
    {
        std::thread thread;
        std::atomic<bool> finished { false };
    };

    UpdateCheckThreads();
    ~UpdateCheckThreads() override;

    void startCheck (std::shared_ptr<std::atomic<bool>> newVersionAvailable, const juce::String& address);
    void joinFinishedChecks();

    PendingRequests pendingRequests;
    std::list<Check> checks;
};
