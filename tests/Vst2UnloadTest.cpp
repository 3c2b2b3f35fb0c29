// The built VST 2.4 library unloaded by a host while the editor's update check is under way (Linux).

#include "SilentNameServer.h"
#include "ThreadCount.h"
#include "WaitUntil.h"
#include "host/HostWindow.h"
#include "host/Vst2Host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

// Run by update-check-with-silent-name-server.sh, in a network of its own whose name server never
// answers: the host closes the editor and the effect, and unloads the library, while the editor's
// update check is still looking up a name.
TEST (Vst2PluginWithSilentNameServer, UnloadsAtOnceDuringTheUpdateChecksNameLookup)
{
    if (juce::SystemStats::getEnvironmentVariable ("TARVIX_TEST_SILENT_NAME_SERVER", {}).isEmpty())
        GTEST_SKIP() << "needs the network of update-check-with-silent-name-server.sh";

    const std::string pluginPath = TARVIX_VST2_PLUGIN;
    SilentNameServer nameServer;
    // A build with tests asks a loopback address, which needs no lookup; a proxy given by name makes
    // the HTTP client look that name up first, as it would look up the maker's host.
    setenv ("https_proxy", "http://proxy.tarvix.test:3128", 1);
    unsetenv ("no_proxy");
    unsetenv ("NO_PROXY");
    const juce::ScopeGuard noProxy { [] { unsetenv ("https_proxy"); } };

    const auto threadsBefore = countThreads();
    Clock::time_point unloading;

    {
        Vst2Host host (pluginPath);
        ASSERT_NE (host.effect(), nullptr);

        ERect* size = nullptr;
        host.dispatch (effEditGetRect, 0, 0, &size);
        ASSERT_NE (size, nullptr);
        HostWindow window (juce::Rectangle<int> (40, 400, size->right - size->left, size->bottom - size->top));
        ASSERT_EQ (host.dispatch (effEditOpen, 0, 0, window.parentHandle()), 1);

        const auto asked = waitUntil ([&] { return nameServer.wasAsked(); }, 5.0, [&]
        {
            window.dispatchEvents();
            host.dispatch (effEditIdle);
            pauseBriefly();
        });

        host.dispatch (effEditClose);
        ASSERT_TRUE (asked) << "no name was looked up";
        unloading = Clock::now();
    }

    // Well before the resolver gives up.
    EXPECT_LT (secondsSince (unloading), 1.5);
    EXPECT_FALSE (LoadedLibrary::isInProcess (pluginPath));

    // The lookup that the HTTP client left behind ends when the resolver gives up, in the HTTP
    // client's code, which stays loaded; the process goes on.
    EXPECT_TRUE (waitUntil ([&] { return countThreads() <= threadsBefore; }, 10.0));
}
