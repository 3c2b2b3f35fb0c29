#include "LoopbackHttpServer.h"
#include "SilentNameServer.h"
#include "UpdateCheckThreads.h"
#include "WaitUntil.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

TEST (UpdateCheckThreads, ShutdownCallsOffWaitingChecksAndJoinsTheirThreads)
{
    LoopbackHttpServer silentServer (LoopbackHttpServer::neverAnswer);
    std::weak_ptr<std::atomic<bool>> lastHolder;
    Clock::time_point shutdownStart;

    {
        juce::ScopedJuceInitialiser_GUI framework;
        const auto start = Clock::now();

        // Like editors that open and close again: only the threads keep the holders.
        for (int i = 0; i < 3; ++i)
        {
            auto holder = std::make_shared<std::atomic<bool>> (false);
            lastHolder = holder;
            UpdateCheckThreads::start (holder, getUpdateCheckAddress (silentServer.getOrigin()));
        }

        EXPECT_LT (secondsSince (start), 0.5);
        ASSERT_TRUE (waitUntil ([&] { return silentServer.getReceived().size() == 3; }));
        EXPECT_EQ (UpdateCheckThreads::getNumberOfThreads(), 3u);
        EXPECT_FALSE (lastHolder.expired());
        shutdownStart = Clock::now();
    }

    // Well before the requests' own time-out.
    EXPECT_LT (secondsSince (shutdownStart), 2.0);
    EXPECT_EQ (UpdateCheckThreads::getNumberOfThreads(), 0u);
    EXPECT_TRUE (lastHolder.expired());
}

TEST (UpdateCheckThreads, AnswerLandsInTheHolderAndEndedThreadsDoNotPileUp)
{
    LoopbackHttpServer server ([] (const std::string&) { return LoopbackHttpServer::answer (202); });
    juce::ScopedJuceInitialiser_GUI framework;

    for (int i = 0; i < 3; ++i)
    {
        auto holder = std::make_shared<std::atomic<bool>> (false);
        UpdateCheckThreads::start (holder, getUpdateCheckAddress (server.getOrigin()));
        EXPECT_TRUE (waitUntil ([&] { return holder->load(); }));
        EXPECT_TRUE (waitUntil ([&] { return holder.use_count() == 1; }));
    }

    // Each start joins the threads of the checks that have ended.
    EXPECT_EQ (UpdateCheckThreads::getNumberOfThreads(), 1u);
}

// Run by update-check-with-silent-name-server.sh, in a network of its own whose name server never
// answers: the check is still looking up the maker's host when the framework shuts down.
TEST (UpdateCheckThreadsWithSilentNameServer, ShutdownDoesNotWaitForTheNameLookup)
{
    if (juce::SystemStats::getEnvironmentVariable ("TARVIX_TEST_SILENT_NAME_SERVER", {}).isEmpty())
        GTEST_SKIP() << "needs the network of update-check-with-silent-name-server.sh";

    SilentNameServer nameServer;
    auto holder = std::make_shared<std::atomic<bool>> (true);
    Clock::time_point shutdownStart;

    {
        juce::ScopedJuceInitialiser_GUI framework;
        UpdateCheckThreads::start (holder, getUpdateCheckAddress ("https://maker.tarvix.test"));
        ASSERT_TRUE (waitUntil ([&] { return nameServer.wasAsked(); })) << "no name was looked up";
        shutdownStart = Clock::now();
    }

    // Well before the resolver gives up.
    EXPECT_LT (secondsSince (shutdownStart), 1.5);
    EXPECT_EQ (UpdateCheckThreads::getNumberOfThreads(), 0u);
    EXPECT_TRUE (*holder);
}
