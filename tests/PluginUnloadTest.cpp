#include "LoopbackHttpServer.h"
#include "MakerHost.h"
#include "ThreadCount.h"
#include "WaitUntil.h"
#include "host/Vst3Host.h"

#include <gtest/gtest.h>

namespace
{
bool isMapped (const char* library)
{
    return juce::File ("/proc/self/maps").loadFileAsString().contains (library);
}
} // namespace

// The host closes the editor and unloads the module while the editor's update request still waits
// for an answer that never comes.
TEST (PluginModule, UnloadsWhileAnUpdateRequestHangsWithoutWaitingForIt)
{
    LoopbackHttpServer silentServer (LoopbackHttpServer::neverAnswer, getMakerHostPort());
    const auto threadsBefore = countThreads();
    Clock::time_point unloading;

    {
        const juce::ScopedJuceInitialiser_GUI hostFramework;
        Vst3Host host (TARVIX_VST3_BUNDLE);
        auto plugin = host.load (48000.0, 256);
        ASSERT_NE (plugin, nullptr);

        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditor());
        ASSERT_NE (editor, nullptr);
        ASSERT_TRUE (waitUntil ([&] { return ! silentServer.getReceived().empty(); })) << "no update request";

        unloading = Clock::now();
        editor.reset();
        plugin.reset();
    }

    // The host's framework has shut down and let go of the module.
    EXPECT_LT (secondsSince (unloading), 3.0);
    EXPECT_FALSE (isMapped ("/Tarvix.so"));
    // A resolver thread that a cancelled request left behind may still run the HTTP client's code.
    EXPECT_TRUE (isMapped ("/libcurl"));

    // Past the request's own time-out nothing of the module runs any more.
    juce::Thread::sleep (4000);
    EXPECT_LE (countThreads(), threadsBefore);
}
