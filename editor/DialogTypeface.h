#pragma once

// Gives the module's default look-and-feel, and so the About box and the new-version notice, a
// sans-serif typeface that draws the display language when it is Japanese or Chinese. The choice is
// shared by every instance of the module and never set back. Message thread only.
void chooseTypefaceForDisplayLanguage();
