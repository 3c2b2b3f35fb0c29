#include "StatusRequest.h"

#include <curl/curl.h>

#include <atomic>

namespace
{
// Only a libcurl that can abandon a name lookup (quick exit, 7.87 on) and that sets itself up safely
// on any thread runs the request; with an older one there is simply no request.
bool libcurlCanRunTheRequest()
{
    const auto* info = curl_version_info (CURLVERSION_NOW);
    return info->version_num >= 0x075700 && (info->features & CURL_VERSION_THREADSAFE) != 0;
}

// Called with the first bytes of the final answer's body: its status is in by then, and the body is
// never read, so the transfer ends here.
size_t refuseBody (char*, size_t, size_t, void* bodyArrived)
{
    *static_cast<bool*> (bodyArrived) = true;
    return 0;
}
} // namespace

// libcurl used directly rather than through the framework's client, which cannot ask for quick exit:
// without it, taking a request off while it looks up a host name waits for libcurl's resolver thread,
// as long as the name server takes to give up.
struct StatusRequest::Client
{
    ~Client()
    {
        curl_multi_remove_handle (multi, easy);
        curl_easy_cleanup (easy);
        curl_multi_cleanup (multi);
    }

    CURLM* multi = curl_multi_init();
    CURL* easy = curl_easy_init();
    bool ready = false;
    bool bodyArrived = false;
    std::atomic<bool> cancelled { false };
};

StatusRequest::StatusRequest (const juce::String& address, int connectionTimeoutMs, int redirectsToFollow)
{
    if (! libcurlCanRunTheRequest())
        return;

    client = std::make_unique<Client>();
    auto* easy = client->easy;

    if (client->multi == nullptr || easy == nullptr)
        return;

    // The options that the framework's client set, down to its user agent, so that the server sees
    // the same request; an answer slower than 100 bytes a second for the time-out ends it too. The
    // connection time-out covers the name lookup.
    const auto userAgent = juce::String ("curl/") + curl_version_info (CURLVERSION_NOW)->version;
    const auto lowSpeedSeconds = static_cast<long> ((connectionTimeoutMs + 999) / 1000);

    client->ready = curl_easy_setopt (easy, CURLOPT_URL, address.toRawUTF8()) == CURLE_OK
                 && curl_easy_setopt (easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK
                 && curl_easy_setopt (easy, CURLOPT_USERAGENT, userAgent.toRawUTF8()) == CURLE_OK
                 && curl_easy_setopt (easy, CURLOPT_FOLLOWLOCATION, redirectsToFollow > 0 ? 1L : 0L) == CURLE_OK
                 && curl_easy_setopt (easy, CURLOPT_MAXREDIRS, static_cast<long> (redirectsToFollow)) == CURLE_OK
                 && curl_easy_setopt (easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long> (connectionTimeoutMs)) == CURLE_OK
                 && curl_easy_setopt (easy, CURLOPT_LOW_SPEED_LIMIT, 100L) == CURLE_OK
                 && curl_easy_setopt (easy, CURLOPT_LOW_SPEED_TIME, lowSpeedSeconds) == CURLE_OK
                 && curl_easy_setopt (easy, CURLOPT_WRITEFUNCTION, refuseBody) == CURLE_OK
                 && curl_easy_setopt (easy, CURLOPT_WRITEDATA, &client->bodyArrived) == CURLE_OK
                 && curl_easy_setopt (easy, CURLOPT_QUICK_EXIT, 1L) == CURLE_OK
                 && curl_multi_add_handle (client->multi, easy) == CURLM_OK;
}

StatusRequest::~StatusRequest() = default;

std::optional<int> StatusRequest::send()
{
    if (client == nullptr || ! client->ready)
        return {};

    for (;;)
    {
        if (client->cancelled)
            return {};

        int running = 0;

        if (curl_multi_perform (client->multi, &running) != CURLM_OK)
            return {};

        if (running == 0)
            break;

        // cancel() wakes this wait at once.
        if (curl_multi_poll (client->multi, nullptr, 0, 1000, nullptr) != CURLM_OK)
            return {};
    }

    int messagesLeft = 0;
    const auto* message = curl_multi_info_read (client->multi, &messagesLeft);
    long status = 0;

    if (message == nullptr
        || (message->data.result != CURLE_OK && ! client->bodyArrived)
        || curl_easy_getinfo (client->easy, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK)
        return {};

    return static_cast<int> (status);
}

void StatusRequest::cancel()
{
    if (client == nullptr)
        return;

    client->cancelled = true;
    curl_multi_wakeup (client->multi);
}
