#include "TarvixAudioProcessorEditor.h"

#include "AboutDialogs.h"
#include "DisplayLanguage.h"

void TarvixAudioProcessorEditor::showAboutBox()
{
    // The flag is read once, before the first dialog: the host may close this editor while a dialog
    // is up, so nothing of it is used afterwards.
    runAboutDialogs (getDisplayLanguageTag(), newVersionAvailable->load());
}
