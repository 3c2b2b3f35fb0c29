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

// Shows the new-version notice, when a newer version exists, then the About box; returns when
// the last one has been closed. Touches nothing but its own dialogs, so the editor that called it
// may be gone by then.
void runAboutDialogs (const juce::String& displayLanguage, bool newVersionAvailable);
