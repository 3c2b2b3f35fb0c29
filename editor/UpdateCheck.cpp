#include "UpdateCheck.h"

#include <algorithm>

juce::String getUpdateCheckAddress (const juce::String& origin)
{
    return origin + "/tarvix_update.php?v=" + JucePlugin_VersionString;
}

bool PendingRequests::connect (juce::WebInputStream& request)
{
    {
        const std::lock_guard<std::mutex> guard (lock);

        if (cancelled)
            return false;

        waiting.push_back (&request);
    }

    const auto connected = request.connect (nullptr);

    // Once the request is off the list nobody cancels it any more, so reading its outcome below
    // cannot race with a cancellation.
    const std::lock_guard<std::mutex> guard (lock);
    waiting.erase (std::find (waiting.begin(), waiting.end(), &request));
    return connected && ! request.isError();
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
    // The stream that URL::createInputStream would make for a GET with a 3000 ms connection
    // time-out, 5 redirects and no extra headers; made here so that a shutdown can cancel it.
    juce::WebInputStream request (juce::URL (address), false);
    request.withConnectionTimeout (3000)
           .withNumRedirectsToFollow (5);

    // Only the status matters: the body is never read.
    if (pendingRequests.connect (request))
        newVersionAvailable = request.getStatusCode() == 202;
}
