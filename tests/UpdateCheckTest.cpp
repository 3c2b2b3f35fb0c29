#include "CaseName.h"
#include "LoopbackHttpServer.h"
#include "UpdateCheck.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <thread>

namespace
{

// Runs one check against `server` and returns the flag it leaves, starting from `initialFlag`.
bool checkAgainst (const std::string& origin, bool initialFlag)
{
    std::atomic<bool> newVersionAvailable { initialFlag };
    PendingRequests pendingRequests;
    checkForNewVersion (newVersionAvailable, getUpdateCheckAddress (origin), pendingRequests);
    return newVersionAvailable;
}

// Starts a check of `origin`, calls it off once `inPhase` holds and returns how long the check took
// to end after that; the flag it leaves must be the one it had.
double secondsToCallOff (const std::string& origin, PendingRequests& pendingRequests, const std::function<bool()>& inPhase)
{
    std::atomic<bool> newVersionAvailable { true };
    std::thread check ([&] { checkForNewVersion (newVersionAvailable, getUpdateCheckAddress (origin), pendingRequests); });

    EXPECT_TRUE (waitUntil (inPhase));
    const auto start = Clock::now();
    pendingRequests.cancelAll();
    check.join();

    EXPECT_TRUE (newVersionAvailable);
    return secondsSince (start);
}

struct AnswerCase
{
    const char* name;
    std::string answer;
    bool initialFlag;
    bool expectedFlag;
};

class UpdateCheckAnswer : public testing::TestWithParam<AnswerCase> {};
} // namespace

TEST (UpdateCheckAddress, IsTheHttpsScriptOfTheMakersHostWithTheVersion)
{
    EXPECT_EQ (getUpdateCheckAddress ("https://www.varno-audio.com"),
               juce::String ("https://www.varno-audio.com/tarvix_update.php?v=1.0.2"));
    EXPECT_EQ (getUpdateCheckAddress(), juce::String ("https://" TARVIX_MAKER_HOST "/tarvix_update.php?v=1.0.2"));
    EXPECT_EQ (getMakerSiteAddress(), juce::String ("https://" TARVIX_MAKER_HOST "/"));

    const juce::URL url (getUpdateCheckAddress());
    EXPECT_EQ (url.getParameterNames(), juce::StringArray ("v"));
    EXPECT_EQ (url.getParameterValues(), juce::StringArray ("1.0.2"));
}

TEST_P (UpdateCheckAnswer, OnlyAnAccepted202SaysANewerVersionExists)
{
    const auto& answerCase = GetParam();
    LoopbackHttpServer server ([&] (const std::string&) { return answerCase.answer; });

    EXPECT_EQ (checkAgainst (server.getOrigin(), answerCase.initialFlag), answerCase.expectedFlag);
    EXPECT_EQ (server.getReceived().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P (Statuses, UpdateCheckAnswer, testing::Values (
    AnswerCase { "Accepted", LoopbackHttpServer::answer (202), false, true },
    AnswerCase { "AcceptedWithBody",
                 "HTTP/1.1 202 Accepted\r\nContent-Length: 11\r\nConnection: close\r\n\r\nnew version", false, true },
    // A stream came back, so the flag is written even when it was set before.
    AnswerCase { "Ok", LoopbackHttpServer::answer (200), true, false },
    AnswerCase { "NotFound", LoopbackHttpServer::answer (404), true, false },
    AnswerCase { "ServerError", LoopbackHttpServer::answer (500), true, false }),
    CaseName());

TEST (UpdateCheck, SendsOneGetOfTheScriptWithOnlyTheVersionAndNoBody)
{
    LoopbackHttpServer server ([] (const std::string&) { return LoopbackHttpServer::answer (202); });
    ASSERT_TRUE (checkAgainst (server.getOrigin(), false));

    const auto received = server.getReceived();
    ASSERT_EQ (received.size(), 1u);

    const auto request = juce::StringArray::fromLines (juce::String (received[0]));
    EXPECT_EQ (request[0], juce::String ("GET /tarvix_update.php?v=1.0.2 HTTP/1.1"));

    // Only the headers that the HTTP client sends by itself; the request ends with its head.
    std::set<juce::String> headerNames;

    for (int i = 1; i < request.size() && request[i].isNotEmpty(); ++i)
        headerNames.insert (request[i].upToFirstOccurrenceOf (":", false, false).toLowerCase());

    EXPECT_EQ (headerNames, (std::set<juce::String> { "host", "user-agent", "accept" }));
    EXPECT_TRUE (received[0].size() >= 4 && received[0].compare (received[0].size() - 4, 4, "\r\n\r\n") == 0);
}

TEST (UpdateCheck, FollowsUpToFiveRedirects)
{
    for (const auto redirects : { 5, 6 })
    {
        // Each hop sends the client one step further; the last one answers 202.
        LoopbackHttpServer server ([redirects] (const std::string& head)
        {
            const auto hop = head.rfind ("GET /hop", 0) == 0 ? std::stoi (head.substr (8)) : 0;

            if (hop == redirects)
                return LoopbackHttpServer::answer (202);

            return LoopbackHttpServer::answer (302, "Location: /hop" + std::to_string (hop + 1) + "\r\n");
        });

        EXPECT_EQ (checkAgainst (server.getOrigin(), false), redirects <= 5) << redirects << " redirects";
    }
}

TEST (UpdateCheck, LeavesTheFlagAsItWasWhenNoAnswerComes)
{
    const auto closedOrigin = "http://127.0.0.1:" + std::to_string (LoopbackHttpServer::findClosedPort());

    for (const auto initialFlag : { false, true })
        EXPECT_EQ (checkAgainst (closedOrigin, initialFlag), initialFlag) << "refused";

    LoopbackHttpServer silentServer (LoopbackHttpServer::neverAnswer);
    const auto start = Clock::now();
    EXPECT_TRUE (checkAgainst (silentServer.getOrigin(), true)) << "never answered";

    // The client gave up after its time-out, not at once.
    EXPECT_GT (secondsSince (start), 2.5);
    EXPECT_LT (secondsSince (start), 10.0);
    EXPECT_EQ (silentServer.getReceived().size(), 1u);
}

TEST (UpdateCheck, CancellingCallsOffARequestAtOnceWhileItConnectsOrAwaitsTheAnswer)
{
    {
        DroppingListener unreachable;
        PendingRequests pendingRequests;
        const auto start = Clock::now();
        // Well within the connection time-out.
        const auto connecting = [&] { return secondsSince (start) > 0.3; };
        EXPECT_LT (secondsToCallOff (unreachable.getOrigin(), pendingRequests, connecting), 2.0) << "connecting";
    }

    LoopbackHttpServer silentServer (LoopbackHttpServer::neverAnswer);
    PendingRequests pendingRequests;
    const auto awaitingTheAnswer = [&] { return ! silentServer.getReceived().empty(); };
    EXPECT_LT (secondsToCallOff (silentServer.getOrigin(), pendingRequests, awaitingTheAnswer), 2.0) << "awaiting the answer";

    // A request started after the cancellation never leaves.
    std::atomic<bool> newVersionAvailable { true };
    checkForNewVersion (newVersionAvailable, getUpdateCheckAddress (silentServer.getOrigin()), pendingRequests);
    EXPECT_TRUE (newVersionAvailable);
    EXPECT_EQ (silentServer.getReceived().size(), 1u);
}

// Run by update-check-over-https.sh, which serves the script over HTTPS on the maker's host of a
// build with tests and says whether the server's certificate is trusted.
TEST (UpdateCheckOverHttps, AnswersOnlyThroughATrustedCertificate)
{
    const auto trusted = juce::SystemStats::getEnvironmentVariable ("TARVIX_TEST_HTTPS_TRUSTED", {});

    if (trusted.isEmpty())
        GTEST_SKIP() << "needs the HTTPS server of update-check-over-https.sh";

    std::atomic<bool> newVersionAvailable { false };
    PendingRequests pendingRequests;
    checkForNewVersion (newVersionAvailable, getUpdateCheckAddress(), pendingRequests);
    EXPECT_EQ (newVersionAvailable, trusted == "1");
}
