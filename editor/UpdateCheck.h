#pragma once

#include "MakerWebSite.h"
#include "StatusRequest.h"

#include <atomic>
#include <mutex>
#include <vector>

// The address of the maker's update script, asking about this build's version.
juce::String getUpdateCheckAddress (const juce::String& origin = getMakerOrigin());

// Requests that are waiting for their answer, so that another thread can call them off.
class PendingRequests
{
public:
    // Sends `request` and waits for its answer's status; nothing when the request failed or was
    // called off.
    std::optional<int> send (StatusRequest& request);

    // Calls off every waiting request at once, and every later one before it starts.
    void cancelAll();

private:
    std::mutex lock;
    std::vector<StatusRequest*> waiting;
    bool cancelled = false;
};

// Asks the update script at `address` whether a newer version exists: only an answer of 202 says
// yes. A request that brings back no answer leaves the flag as it was.
void checkForNewVersion (std::atomic<bool>& newVersionAvailable,
                         const juce::String& address,
                         PendingRequests& pendingRequests);
