/*
 * Gives the tests a real native host window to open the plug-in's editor in, using Win32 on
 * Windows and X11 elsewhere. The platform handles live in `Native`. `parentHandle` is what the
 * editor is attached to, and `dispatchEvents` empties the host's message queue between steps.
 * Clicks go through the system's input queue (SendInput, or xdotool on X11) so they reach
 * whichever window is on top. Screenshots are read from the screen, not the window, so embedded
 * windows appear as drawn. `findShownWindows` and `askToClose` work on any top-level window by
 * title and do not use the host window.
 */
#include "HostWindow.h"

#ifdef _WIN32
 #include <windows.h>
#else
 #include "../HostXErrorHandler.h"

 #include <X11/Xlib.h>
 #include <X11/Xutil.h>
#endif

#include <cstdint>
#include <iterator>

#ifdef _WIN32
namespace
{
// The class of the host's windows, registered once.
LPCWSTR windowClass()
{
    // The static lambda registers the class only on the first call; later calls reuse the same
    // atom.
    static const auto atom = []
    {
        WNDCLASSW windowClass {};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW (nullptr);
        windowClass.lpszClassName = L"TarvixTestHostWindow";
        return RegisterClassW (&windowClass);
    }();

    // The atom is passed in place of a class name string, which the Win32 API accepts for a
    // registered class atom.
    return reinterpret_cast<LPCWSTR> (static_cast<ULONG_PTR> (atom));
}

// SendInput's absolute coordinates run from 0 to 65536 across the screen.
LONG absoluteCoordinate (LONG pixel, int screenSizeMetric)
{
    const auto screenSize = GetSystemMetrics (screenSizeMetric);
    // Rounds to the nearest unit; a wider type keeps pixel times 65536 from overflowing. For
    // example, pixel 960 on a 1920-wide screen gives (62914560 + 960) / 1920, which is 32768.
    return (LONG) (((long long) pixel * 65536 + screenSize / 2) / screenSize);
}
} // namespace

struct HostWindow::Native
{
    HWND window = nullptr;
};

HostWindow::HostWindow (juce::Rectangle<int> area)
    : native (std::make_unique<Native>())
{
    // No frame: the content is the whole window.
    native->window = CreateWindowExW (0, windowClass(), L"Tarvix test host", WS_POPUP | WS_VISIBLE,
                                      area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                                      nullptr, nullptr, GetModuleHandleW (nullptr), nullptr);
}

HostWindow::~HostWindow()
{
    if (native->window != nullptr)
        DestroyWindow (native->window);
}

void* HostWindow::parentHandle() const { return native->window; }

void HostWindow::dispatchEvents()
{
    MSG message;

    while (PeekMessageW (&message, nullptr, 0, 0, PM_REMOVE))
    {
        TranslateMessage (&message);
        DispatchMessageW (&message);
    }
}

bool HostWindow::click (juce::Point<int> point)
{
    POINT onScreen { point.x, point.y };
    // Turns a point inside the window's client area into screen pixels.
    ClientToScreen (native->window, &onScreen);
    return clickOnScreen ({ (int) onScreen.x, (int) onScreen.y });
}

bool clickOnScreen (juce::Point<int> point)
{
    // The three inputs are a move to the point, a left-button press and a release, queued as one
    // batch. The result is true only when all three were inserted.
    INPUT inputs[3] {};

    for (auto& input : inputs)
        input.type = INPUT_MOUSE;

    inputs[0].mi.dx = absoluteCoordinate (point.x, SM_CXSCREEN);
    inputs[0].mi.dy = absoluteCoordinate (point.y, SM_CYSCREEN);
    inputs[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[2].mi.dwFlags = MOUSEEVENTF_LEFTUP;

    return SendInput (3, inputs, sizeof (INPUT)) == 3;
}

juce::Image HostWindow::picture()
{
    // Under Wine the display's vertical blank, on which the framework repaints, never comes: the host
    // asks its window, with the plug-in's inside, to redraw before it looks.
    RedrawWindow (native->window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    // The pixels come from the screen at the window's bounds, so anything covering the window
    // shows up in the picture.
    return screenshot (native->window);
}

juce::Image screenshot (void* nativeWindow)
{
    const auto window = static_cast<HWND> (nativeWindow);
    RECT bounds {};
    GetWindowRect (window, &bounds);
    const auto width = (int) (bounds.right - bounds.left);
    const auto height = (int) (bounds.bottom - bounds.top);

    BITMAPINFO format {};
    format.bmiHeader.biSize = sizeof (format.bmiHeader);
    format.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down, so row y starts at y * width.
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;

    auto* screen = GetDC (nullptr);
    auto* memory = CreateCompatibleDC (screen);
    void* pixels = nullptr;
    auto* bitmap = CreateDIBSection (memory, &format, DIB_RGB_COLORS, &pixels, nullptr, 0);
    auto* previous = SelectObject (memory, bitmap);
    BitBlt (memory, 0, 0, width, height, screen, bounds.left, bounds.top, SRCCOPY);

    juce::Image image (juce::Image::ARGB, width, height, false, juce::SoftwareImageType());

    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt (x, y, juce::Colour (static_cast<const juce::uint32*> (pixels)[y * width + x] | 0xff000000u));

    // The previous bitmap is selected back before the GDI objects are deleted, and the screen DC
    // is released last.
    SelectObject (memory, previous);
    DeleteObject (bitmap);
    DeleteDC (memory);
    ReleaseDC (nullptr, screen);
    return image;
}

std::vector<void*> findShownWindows (const juce::StringArray& titles)
{
    struct Search
    {
        const juce::StringArray& titles;
        std::vector<void*> found;
    } search { titles, {} };

    // EnumWindows visits top-level windows only. The lambda captures nothing, so it converts to
    // the plain callback pointer that EnumWindows needs. Returning TRUE keeps the enumeration
    // going.
    EnumWindows ([] (HWND window, LPARAM searchAddress) -> BOOL
    {
        auto& search = *reinterpret_cast<Search*> (searchAddress);
        // Read without a message to the window's thread, which may not be handling any.
        WCHAR title[256] {};
        // Titles are cut at 255 characters, so a longer title will not match.
        InternalGetWindowText (window, title, (int) std::size (title));

        if (IsWindowVisible (window) && search.titles.contains (juce::String (title)))
            search.found.push_back (window);

        return TRUE;
    }, reinterpret_cast<LPARAM> (&search));

    return search.found;
}

void askToClose (void* window)
{
    // PostMessage returns without waiting for the window's thread, so a closer thread cannot be
    // held up by a busy About box.
    PostMessageW (static_cast<HWND> (window), WM_CLOSE, 0, 0);
}
#else
namespace
{
Window windowOf (void* handle) { return (Window) reinterpret_cast<std::uintptr_t> (handle); }

// Where a point of `window` is on the screen.
juce::Point<int> onScreen (Display* display, Window window, juce::Point<int> point)
{
    int x = 0, y = 0;
    Window child = 0;
    // Translates a window-relative point into root-window coordinates, which are screen
    // coordinates.
    XTranslateCoordinates (display, window, DefaultRootWindow (display), point.x, point.y, &x, &y, &child);
    return { x, y };
}
} // namespace

struct HostWindow::Native
{
    // The host window has a display connection of its own. If no display can be opened, the
    // constructor returns early and no window is made.
    Display* display = XOpenDisplay (nullptr);
    Window window = 0;
};

HostWindow::HostWindow (juce::Rectangle<int> area)
    : native (std::make_unique<Native>())
{
    if (native->display == nullptr)
        return;

    installHostXErrorHandler();
    auto* display = native->display;
    native->window = XCreateSimpleWindow (display, DefaultRootWindow (display), area.getX(), area.getY(),
                                          (unsigned) area.getWidth(), (unsigned) area.getHeight(), 0, 0,
                                          BlackPixel (display, DefaultScreen (display)));
    // StructureNotifyMask is selected so that MapNotify is delivered to the loop below.
    XSelectInput (display, native->window, StructureNotifyMask);
    XMapWindow (display, native->window);

    // The editor opens in a window that the display already shows.
    XEvent event;

    // Blocks, dropping other structure events, until the window is mapped.
    do
        XWindowEvent (display, native->window, StructureNotifyMask, &event);
    while (event.type != MapNotify);
}

HostWindow::~HostWindow()
{
    if (native->display == nullptr)
        return;

    // The window is destroyed before the connection that made it is closed.
    XDestroyWindow (native->display, native->window);
    XCloseDisplay (native->display);
}

void* HostWindow::parentHandle() const { return reinterpret_cast<void*> (native->window); }

void HostWindow::dispatchEvents()
{
    // The host's window needs nothing of its own events; they are read so that none pile up.
    while (XPending (native->display) > 0)
    {
        XEvent event;
        XNextEvent (native->display, &event);
    }
}

bool HostWindow::click (juce::Point<int> point)
{
    return clickOnScreen (onScreen (native->display, native->window, point));
}

bool clickOnScreen (juce::Point<int> point)
{
    juce::ChildProcess xdotool;
    // --sync makes xdotool wait until the pointer has moved before clicking. The result is true
    // only if xdotool started, ended within 10 seconds and exited with 0.
    return xdotool.start ({ "xdotool", "mousemove", "--sync", juce::String (point.x), juce::String (point.y), "click", "1" }, 0)
        && xdotool.waitForProcessToFinish (10000) && xdotool.getExitCode() == 0;
}

// Unlike the Windows version, no redraw is forced here before the capture.
juce::Image HostWindow::picture() { return screenshot (parentHandle()); }

juce::Image screenshot (void* nativeWindow)
{
    // Each call opens and closes its own display connection and does not share the host window's.
    // A null image comes back when no display opens.
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return {};

    const auto window = windowOf (nativeWindow);
    XWindowAttributes attributes {};
    XGetWindowAttributes (display, window, &attributes);
    // The window's origin in screen coordinates is where the root window is read from.
    const auto origin = onScreen (display, window, {});

    // Read from the screen, so that the windows inside this one show as they are drawn.
    auto* pixels = XGetImage (display, DefaultRootWindow (display), origin.x, origin.y,
                              (unsigned) attributes.width, (unsigned) attributes.height, AllPlanes, ZPixmap);
    juce::Image image;

    if (pixels != nullptr)
    {
        image = juce::Image (juce::Image::ARGB, attributes.width, attributes.height, false, juce::SoftwareImageType());

        // Each pixel value from XGetPixel is taken as the colour and given full alpha.
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x)
                image.setPixelAt (x, y, juce::Colour ((juce::uint32) XGetPixel (pixels, x, y) | 0xff000000u));

        XDestroyImage (pixels);
    }

    XCloseDisplay (display);
    return image;
}

std::vector<void*> findShownWindows (const juce::StringArray& titles)
{
    std::vector<void*> found;
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return found;

    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int numChildren = 0;

    // Only direct children of the root window are checked. XQueryTree returns nonzero on success,
    // and only then is the list freed.
    if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &numChildren) != 0)
    {
        for (unsigned int i = 0; i < numChildren; ++i)
        {
            XWindowAttributes attributes {};
            XTextProperty name {};

            // A window is skipped if it cannot be queried, is not viewable or has no WM_NAME.
            if (XGetWindowAttributes (display, children[i], &attributes) == 0 || attributes.map_state != IsViewable
                || XGetWMName (display, children[i], &name) == 0)
                continue;

            // The framework writes its titles as UTF-8.
            const auto title = juce::String::fromUTF8 (reinterpret_cast<const char*> (name.value), (int) name.nitems);
            // The name's buffer belongs to Xlib and is freed once it has been copied into the
            // string.
            XFree (name.value);

            if (titles.contains (title))
                found.push_back (reinterpret_cast<void*> (children[i]));
        }

        XFree (children);
    }

    XCloseDisplay (display);
    return found;
}

void askToClose (void* window)
{
    auto* display = XOpenDisplay (nullptr);

    if (display == nullptr)
        return;

    // This is the WM_DELETE_WINDOW request under the WM_PROTOCOLS message type. It asks the
    // window's owner to close it, and the owner decides.
    XEvent message {};
    message.xclient.type = ClientMessage;
    message.xclient.window = windowOf (window);
    message.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent (display, windowOf (window), False, NoEventMask, &message);
    // Closing the display flushes the output buffer, which is what actually sends the event queued
    // by XSendEvent.
    XCloseDisplay (display);
}
#endif
