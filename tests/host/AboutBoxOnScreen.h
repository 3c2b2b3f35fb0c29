#pragma once

// The plug-in's About box as a host sees it: a window of its own on the screen.

#include "HostWindow.h"
#include "../WaitUntil.h"

#include <atomic>
#include <thread>

// The About box's title in each of its languages.
inline const juce::StringArray aboutBoxTitles { "About Tarvix", juce::String::fromUTF8 ("Tarvixについて"),
                                                juce::String::fromUTF8 ("关于Tarvix") };

inline bool isAboutBoxShown() { return ! findShownWindows (aboutBoxTitles).empty(); }

// Closes the About box after `seconds` if it is still up then, from a thread of its own: where a click
// waits for the box to close, the click then returns, and the test fails instead of hanging.
class ForgottenAboutBoxCloser
{
public:
    explicit ForgottenAboutBoxCloser (double seconds)
        : closer ([this, seconds]
          {
              const auto start = Clock::now();

              while (! done && secondsSince (start) < seconds)
                  pauseBriefly();

              if (! done)
                  for (auto* box : findShownWindows (aboutBoxTitles))
                      askToClose (box);
          })
    {
    }

    ~ForgottenAboutBoxCloser()
    {
        done = true;
        closer.join();
    }

private:
    std::atomic<bool> done { false };
    std::thread closer;
};
