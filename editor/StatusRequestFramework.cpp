#include "StatusRequest.h"

// The framework's client, as the Windows build has always used it (WinINet).
struct StatusRequest::Client
{
    explicit Client (const juce::String& address) : stream (juce::URL (address), false) {}

    juce::WebInputStream stream;
};

StatusRequest::StatusRequest (const juce::String& address, int connectionTimeoutMs, int redirectsToFollow)
    : client (std::make_unique<Client> (address))
{
    // What URL::createInputStream would make of a GET with no extra headers, made here so that it
    // can be cancelled.
    client->stream.withConnectionTimeout (connectionTimeoutMs)
                  .withNumRedirectsToFollow (redirectsToFollow);
}

StatusRequest::~StatusRequest() = default;

std::optional<int> StatusRequest::send()
{
    if (client->stream.connect (nullptr) && ! client->stream.isError())
        return client->stream.getStatusCode();

    return {};
}

void StatusRequest::cancel()
{
    client->stream.cancel();
}
