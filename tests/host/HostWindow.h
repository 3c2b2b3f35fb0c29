#pragma once

// A host's own window on the display, for a plug-in's editor to open in, and the display's pointer
// that clicks it: an X window on Linux, a Win32 window on Windows.

#include <juce_graphics/juce_graphics.h>

#include <memory>
#include <vector>

class HostWindow
{
public:
    // A window whose content covers `area` of the screen.
    explicit HostWindow (juce::Rectangle<int> area);
    ~HostWindow();

    HostWindow (const HostWindow&) = delete;
    HostWindow& operator= (const HostWindow&) = delete;

    // The parent that the plug-in's editor takes: the X Window id, or the HWND.
    void* parentHandle() const;

    // Handles the host's pending window events; on Windows these include the plug-in's.
    void dispatchEvents();

    // A real click of the display's pointer at `point` of the window's content.
    bool click (juce::Point<int> point);

    // What the display shows in the window's content, as a person sees it.
    juce::Image picture();

private:
    struct Native;
    std::unique_ptr<Native> native;
};

// What the screen shows where the native window `window` (an X Window id or an HWND) is.
juce::Image screenshot (void* window);

// A real click of the display's pointer at `point` of the screen.
bool clickOnScreen (juce::Point<int> point);

// The top-level windows that the screen shows with one of `titles`: X Window ids or HWNDs.
std::vector<void*> findShownWindows (const juce::StringArray& titles);

// Asks a top-level window to close, as the close button of its frame does.
void askToClose (void* window);
