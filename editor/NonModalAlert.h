#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Shows an alert window with `buttons`, whose return values are 1, 2 and so on, and returns at once.
// Once the alert is answered and gone, `onAnswer` gets the value of the button pressed, or 0 for
// Escape or the window's close button. The alert has no modal state, and so blocks nothing, and one
// still up when the framework shuts down goes with it.
void showNonModalAlert (const juce::String& title,
                        const juce::String& message,
                        juce::MessageBoxIconType icon,
                        const juce::StringArray& buttons,
                        std::function<void (int)> onAnswer);

// Brings the alert that is up to the front; false when none is.
bool raiseNonModalAlert();
