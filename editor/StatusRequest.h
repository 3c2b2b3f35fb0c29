#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <optional>

// One GET of an address that reads nothing of the answer but its final status. Another thread may
// call it off at any moment, and that never waits on the network.
class StatusRequest
{
public:
    StatusRequest (const juce::String& address, int connectionTimeoutMs, int redirectsToFollow);
    ~StatusRequest();

    StatusRequest (const StatusRequest&) = delete;
    StatusRequest& operator= (const StatusRequest&) = delete;

    // Waits for the answer: its status, or nothing when the request failed or was called off.
    std::optional<int> send();

    // Makes a waiting send() return at once, and a later one before it starts (any thread).
    void cancel();

private:
    struct Client;
    std::unique_ptr<Client> client;
};
