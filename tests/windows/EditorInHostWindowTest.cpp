// The built VST3's editor in a Windows host's window, through the framework's VST3 hosting, with the
// host's own view of the window that the plug-in makes inside it.

#include "../MessageLoop.h"
#include "../PanelPictures.h"
#include "../host/HostWindow.h"
#include "../host/Vst3Host.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace
{
// The window in the host window's tree whose class the plug-in's module registered.
HWND findPluginWindow (HWND hostWindow, HMODULE pluginModule)
{
    struct Search
    {
        HMODULE pluginModule;
        HWND found = nullptr;
    } search { pluginModule };

    EnumChildWindows (hostWindow, [] (HWND window, LPARAM context) -> BOOL
    {
        auto& into = *reinterpret_cast<Search*> (context);

        if (reinterpret_cast<HMODULE> (GetClassLongPtrW (window, GCLP_HMODULE)) != into.pluginModule)
            return TRUE;

        into.found = window;
        return FALSE;
    }, reinterpret_cast<LPARAM> (&search));

    return search.found;
}

juce::Rectangle<int> clientSize (HWND window)
{
    RECT client {};
    GetClientRect (window, &client);
    return { client.right - client.left, client.bottom - client.top };
}

// The panel as an editor opens it: POWER on and bank A selected, nothing recording or playing.
bool showsOpenedPanel (const juce::Image& frame)
{
    return showsLamp (frame, Lamps::power()) && showsLamp (frame, Lamps::selected (0))
        && showsPicture (frame, Lamps::record().area()) && showsPicture (frame, Lamps::play().area());
}

// The first request head that reaches the listener within a few seconds.
std::string firstRequest (juce::StreamingSocket& listener)
{
    if (listener.waitUntilReady (true, 5000) != 1)
        return {};

    const std::unique_ptr<juce::StreamingSocket> connection (listener.waitForNextConnection());
    std::string head;
    char buffer[1024];

    while (head.find ("\r\n\r\n") == std::string::npos && connection->waitUntilReady (true, 5000) == 1)
    {
        const auto read = connection->read (buffer, (int) sizeof (buffer), false);

        if (read <= 0)
            break;

        head.append (buffer, (size_t) read);
    }

    return head;
}
} // namespace

TEST (EditorInHostWindow, OpensAtThePanelSizePaintsWhenAskedAndClosesCleanly)
{
    // The web proxy of the tests' Wine prefix: the editor's update check ends up here.
    juce::StreamingSocket proxy;
    ASSERT_TRUE (proxy.createListener (TARVIX_WINE_PROXY_PORT, "127.0.0.1"));

    Vst3Host host (TARVIX_VST3_BUNDLE);
    auto plugin = host.load (48000.0, 256);
    ASSERT_NE (plugin, nullptr);
    plugin->prepareToPlay (48000.0, 256);

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    editor->setTopLeftPosition (40, 40);
    editor->addToDesktop (0);
    editor->setVisible (true);
    EXPECT_EQ (editor->getBounds().withZeroOrigin(), juce::Rectangle<int> (850, 156));

    auto* const pluginModule = GetModuleHandleA (TARVIX_VST3_MODULE);
    ASSERT_NE (pluginModule, nullptr);
    auto* const pluginWindow = findPluginWindow (static_cast<HWND> (editor->getPeer()->getNativeHandle()), pluginModule);
    ASSERT_NE (pluginWindow, nullptr);
    EXPECT_EQ (clientSize (pluginWindow), juce::Rectangle<int> (850, 156));

    // The host runs its message loop, which also serves the plug-in's, and asks for a redraw: under
    // Wine the display's vertical blank, on which the framework repaints, never comes.
    juce::Image frame;

    for (int attempt = 0; attempt < 50 && ! showsOpenedPanel (frame); ++attempt)
    {
        runMessageLoop (100);
        RedrawWindow (pluginWindow, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        frame = screenshot (pluginWindow);
    }

    saveForViewing (frame, "windows-host-opened");
    EXPECT_TRUE (showsOpenedPanel (frame)) << "see " TARVIX_PANEL_VIEW_DIR "/windows-host-opened.png";

    // The update check asked the maker's real host, through the proxy, for a secure connection.
    const auto request = firstRequest (proxy);
    EXPECT_EQ (request.rfind ("CONNECT " TARVIX_MAKER_HOST ":443 ", 0), 0u) << request;

    editor.reset();
    EXPECT_FALSE (IsWindow (pluginWindow));
    plugin->releaseResources();
}
