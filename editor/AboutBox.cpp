#include "TarvixAudioProcessorEditor.h"

#include "AboutDialogs.h"
#include "DisplayLanguage.h"

void TarvixAudioProcessorEditor::showAboutBox()
{
    // The flag is read once, here: the dialogs outlive this call and may outlive the editor.
    showAboutDialogs (getDisplayLanguageTag(), newVersionAvailable->load());
}
