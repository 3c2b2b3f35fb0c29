#include "AlertAnswerer.h"
#include "EditorFixture.h"
#include "LocaleRestorer.h"
#include "LoopbackHttpServer.h"
#include "MakerHost.h"
#include "PanelLayout.h"
#include "UpdateCheckThreads.h"
#include "WaitUntil.h"

#include <algorithm>

namespace
{
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

// The title of the dialog that the display shows now; empty when none is up.
juce::String titleOfDialogUp()
{
    auto* dialog = findAlertUp();
    return dialog != nullptr ? dialog->getName() : juce::String();
}

using EditorUpdateCheck = EditorTest;
using EditorAboutBox = EditorTest;
} // namespace

TEST_F (EditorUpdateCheck, NotificationButtonShowsInTheWindowOnceTheUpdateScriptAnswers202)
{
    LoopbackHttpServer server ([] (const std::string&) { return LoopbackHttpServer::answer (202); });
    waitUntilOnDisplay();
    EXPECT_FALSE (inspect->notificationButton().isVisible());

    UpdateCheckThreads::start (inspect->newVersionHolder(), getUpdateCheckAddress (server.getOrigin()));

    ASSERT_TRUE (runMessageLoopUntil ([this] { return inspect->notificationButton().isShowing(); }));
    const auto onScreen = editor().createComponentSnapshot (PanelLayout::notification);
    EXPECT_EQ (onScreen.getPixelAt (4, 12).getARGB(), 0xffff0000u) << "the red disc";
}

TEST_F (EditorUpdateCheck, EachOpeningAsksTheMakersHostOverTlsAndClosingNeverWaitsForTheAnswer)
{
    LoopbackHttpServer silentServer (LoopbackHttpServer::neverAnswer, getMakerHostPort());
    std::vector<std::weak_ptr<std::atomic<bool>>> holders;

    for (int i = 0; i < 5; ++i)
    {
        // Closes the editor before, whose request still waits, and opens a new one.
        const auto start = Clock::now();
        reopenEditor();
        EXPECT_LT (secondsSince (start), 1.0);
        holders.push_back (inspect->newVersionHolder());
    }

    // Each editor asked once, opening with a TLS handshake record.
    ASSERT_TRUE (waitUntil ([&] { return silentServer.getReceived().size() >= 5; }));
    ASSERT_TRUE (waitUntil ([&]
    {
        const auto received = silentServer.getReceived();
        return std::all_of (received.begin(), received.end(), [] (auto& bytes) { return ! bytes.empty(); });
    }));

    for (const auto& bytes : silentServer.getReceived())
        EXPECT_EQ (bytes.front(), '\x16');

    const auto closing = Clock::now();
    inspect.reset();
    editorInWindow.reset();
    EXPECT_LT (secondsSince (closing), 0.5);

    // Once the requests have given up, nothing of the closed editors is left.
    EXPECT_TRUE (waitUntil ([&]
    {
        return std::all_of (holders.begin(), holders.end(), [] (auto& holder) { return holder.expired(); });
    }, 10.0));

    reopenEditor();
    EXPECT_EQ (UpdateCheckThreads::getNumberOfThreads(), 1u);
}

TEST_F (EditorAboutBox, LogoAndNotificationButtonOpenTheDialogsInTheDisplayLanguage)
{
    const ScopedDisplayLanguage japanese ("ja_JP.UTF-8");

    {
        AlertAnswerer answerer ({ "  OK  " });
        click (PanelLayout::logo.getCentre());
        // The click has returned, so the host goes on, and the box is up.
        EXPECT_EQ (titleOfDialogUp(), utf8 ("Tarvixについて"));
        ASSERT_TRUE (answerer.waitForAnswers (1)) << answerer.shown.size() << " shown";
        EXPECT_EQ (answerer.shown[0].title, utf8 ("Tarvixについて"));
    }

    inspect->newVersionAvailable() = true;
    ASSERT_TRUE (runMessageLoopUntil ([this] { return inspect->notificationButton().isShowing(); }));

    for (const auto& button : { PanelLayout::notification.getCentre(), PanelLayout::logo.getCentre() })
    {
        AlertAnswerer answerer ({ utf8 ("いいえ"), "  OK  " });
        click (button);
        EXPECT_EQ (titleOfDialogUp(), utf8 ("新しいバージョンのTarvixがリリースされています"));
        ASSERT_TRUE (answerer.waitForAnswers (2)) << answerer.shown.size() << " shown";
        EXPECT_EQ (answerer.shown[0].title, utf8 ("新しいバージョンのTarvixがリリースされています"));
        EXPECT_EQ (answerer.shown[1].title, utf8 ("Tarvixについて"));
    }
}

TEST_F (EditorAboutBox, HostClosingTheEditorDuringTheNoticeLeavesTheAboutBoxToFollow)
{
    const ScopedDisplayLanguage english ("en_US.UTF-8");
    inspect->newVersionAvailable() = true;
    ASSERT_TRUE (runMessageLoopUntil ([this] { return inspect->notificationButton().isShowing(); }));

    AlertAnswerer answerer ({ "No, check later", "  OK  " });
    answerer.whileShown = [this]
    {
        inspect.reset();
        editorInWindow.reset();
    };

    editor().showAboutBox();

    ASSERT_TRUE (answerer.waitForAnswers (2)) << answerer.shown.size() << " shown";
    EXPECT_EQ (answerer.shown[1].title, juce::String ("About Tarvix"));
    EXPECT_EQ (editorInWindow, nullptr);

    // The fixture ends with an editor, as it began.
    reopenEditor();
}

TEST_F (EditorAboutBox, ClicksWhileTheBoxIsUpOpenNoOtherOneEvenInAReopenedEditor)
{
    const ScopedDisplayLanguage english ("en_US.UTF-8");
    // It leaves the box up for the clicks, and closes it in the end even where a click waits for it.
    AlertAnswerer answerer ({ "  OK  " }, 2000);

    click (PanelLayout::logo.getCentre());
    ASSERT_EQ (titleOfDialogUp(), juce::String ("About Tarvix"));
    click (PanelLayout::logo.getCentre());
    reopenEditor();
    click (PanelLayout::logo.getCentre());
    EXPECT_EQ (titleOfDialogUp(), juce::String ("About Tarvix"));

    EXPECT_TRUE (answerer.waitForAnswers (1)) << answerer.shown.size() << " shown";
}

// Run by update-check-over-https.sh, which serves the maker's host over HTTPS and says whether its
// certificate is trusted: the editor's own check, start to finish.
TEST_F (EditorUpdateCheck, OverHttpsTheNotificationButtonFollowsTheMakersAnswer)
{
    const auto trusted = juce::SystemStats::getEnvironmentVariable ("TARVIX_TEST_HTTPS_TRUSTED", {});

    if (trusted.isEmpty())
        GTEST_SKIP() << "needs the HTTPS server of update-check-over-https.sh";

    reopenEditor();
    const auto holder = inspect->newVersionHolder();

    // Once the check's thread has let go of the flag, leaving the editor's and this test's hold, the
    // answer is in; a timer tick shows it.
    ASSERT_TRUE (runMessageLoopUntil ([&] { return holder.use_count() == 2; }, 10.0));
    runMessageLoop (100);
    EXPECT_EQ (inspect->notificationButton().isShowing(), trusted == "1");
}
