#include "DialogTypeface.h"

#include "DisplayLanguage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX || JUCE_BSD
 #include "LanguageTypefaces.h"
#endif

namespace
{
// `fontconfigLanguage` is the language of the dialogs' texts, for a system whose fonts lack the name.
void useTypeface (const juce::String& name, const char* fontconfigLanguage)
{
    auto& defaultLookAndFeel = juce::Desktop::getInstance().getDefaultLookAndFeel();

   #if JUCE_LINUX || JUCE_BSD
    // Of a name that no font it knows has, the framework makes a typeface that draws nothing at all,
    // Latin included; where no font draws the language either, its default typeface stays.
    if (! juce::Font::findAllTypefaceNames().contains (name))
    {
        if (auto typeface = getTypefaceForLanguage (fontconfigLanguage))
            defaultLookAndFeel.setDefaultSansSerifTypeface (typeface);

        return;
    }

    // A typeface set before for the other language would win over the name, even one already set.
    defaultLookAndFeel.setDefaultSansSerifTypeface (nullptr);
   #else
    juce::ignoreUnused (fontconfigLanguage);
   #endif

    defaultLookAndFeel.setDefaultSansSerifTypefaceName (name);
}
} // namespace

void chooseTypefaceForDisplayLanguage()
{
    const auto language = getDisplayLanguageTag();

    // The dialogs show simplified Chinese for every region.
    if (language.startsWith ("zh"))
        useTypeface ("PingFang SC", "zh-cn");
    else if (language.startsWith ("ja"))
        useTypeface ("Meiryo UI", "ja");
}
