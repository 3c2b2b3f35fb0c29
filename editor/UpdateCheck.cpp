#include "UpdateCheck.h"

#include <algorithm>

juce::String getUpdateCheckAddress (const juce::String& origin)
{
    return origin + "/tarvix_update.php?v=" + JucePlugin_VersionString;
}

std::optional<int> PendingRequests::send (StatusRequest& request)
{
    {
        const std::lock_guard<std::mutex> guard (lock);

        if (cancelled)
            return {};

        waiting.push_back (&request);
    }

    const auto status = request.send();

    // Once the request is off the list nobody cancels it any more, so it may then be destroyed.
    const std::lock_guard<std::mutex> guard (lock);
    waiting.erase (std::find (waiting.begin(), waiting.end(), &request));
    return status;
}

void PendingRequests::cancelAll()
{
    const std::lock_guard<std::mutex> guard (lock);
    cancelled = true;

    for (auto* request : waiting)
        request->cancel();
}

void checkForNewVersion (std::atomic<bool>& newVersionAvailable,
                         const juce::String& address,
                         PendingRequests& pendingRequests)
{
    // 3000 ms to connect, up to 5 redirects.
    StatusRequest request (address, 3000, 5);

    if (const auto status = pendingRequests.send (request))
        newVersionAvailable = *status == 202;
}
