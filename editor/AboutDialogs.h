#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The texts of the new-version notice and the About box in one language.
struct AboutTexts
{
    juce::String noticeTitle, noticeMessage, openSiteButton, laterButton;
    juce::String aboutTitle, aboutMessage;
};

// Japanese for a display language that begins with "ja", otherwise Chinese for "zh", otherwise
// English.
AboutTexts getAboutTexts (const juce::String& displayLanguage);

// Shows the new-version notice, when a newer version exists, and once it is answered the About box;
// while a dialog of an earlier call is still up, brings that one forward instead. Returns at once,
// with the first dialog up. The dialogs touch nothing but themselves, so the editor that called it
// may close while they are up, and they go with the library when it is unloaded.
void showAboutDialogs (const juce::String& displayLanguage, bool newVersionAvailable);
