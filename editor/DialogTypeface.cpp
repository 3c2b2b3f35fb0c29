#include "DialogTypeface.h"

#include "DisplayLanguage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
 #include "AboutDialogs.h"
 #include "LanguageTypefaces.h"
#endif

namespace
{
#if JUCE_LINUX || JUCE_BSD
// All that the dialogs write in the display language, which a font for it must be able to draw.
juce::String dialogsText (const juce::String& displayLanguage)
{
    const auto texts = getAboutTexts (displayLanguage);
    return texts.noticeTitle + texts.noticeMessage + texts.openSiteButton + texts.laterButton + texts.aboutTitle + texts.aboutMessage;
}
#endif

// `fontconfigLanguage` is the language of the dialogs' texts, for a system whose fonts lack the name.
void useTypeface (const juce::String& name, const char* fontconfigLanguage, const juce::String& displayLanguage)
{
    auto& defaultLookAndFeel = juce::Desktop::getInstance().getDefaultLookAndFeel();

   #if JUCE_LINUX || JUCE_BSD
    // Of a name that no font it knows has, the framework makes a typeface that draws nothing at all,
    // Latin included; where no font draws the language either, its default typeface stays.
    if (! juce::Font::findAllTypefaceNames().contains (name))
    {
        if (auto typeface = getTypefaceForLanguage (fontconfigLanguage, dialogsText (displayLanguage)))
            defaultLookAndFeel.setDefaultSansSerifTypeface (typeface);

        return;
    }

    // A typeface set before for the other language would win over the name, even one already set.
    defaultLookAndFeel.setDefaultSansSerifTypeface (nullptr);
   #else
    juce::ignoreUnused (fontconfigLanguage, displayLanguage);
   #endif

    defaultLookAndFeel.setDefaultSansSerifTypefaceName (name);
}
} // namespace

void chooseTypefaceForDisplayLanguage()
{
    const auto language = getDisplayLanguageTag();

    // The dialogs show simplified Chinese for every region.
    if (language.startsWith ("zh"))
        useTypeface ("PingFang SC", "zh-cn", language);
    else if (language.startsWith ("ja"))
        useTypeface ("Meiryo UI", "ja", language);
}
