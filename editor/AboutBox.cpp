#include "TarvixAudioProcessorEditor.h"

void TarvixAudioProcessorEditor::showAboutBox()
{
}
