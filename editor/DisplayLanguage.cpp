#include "DisplayLanguage.h"

juce::String getDisplayLanguageTag()
{
   #if JUCE_LINUX || JUCE_BSD
    // The framework gives the locale's language name here ("Japanese-Japan"), not a tag, so the tag
    // comes from the locale settings in the order the C library honours them.
    for (auto* variable : { "LC_ALL", "LC_MESSAGES", "LANG" })
    {
        const auto locale = juce::SystemStats::getEnvironmentVariable (variable, {});

        if (locale.isNotEmpty())
            return locale.upToFirstOccurrenceOf (".", false, false)
                         .upToFirstOccurrenceOf ("@", false, false)
                         .replaceCharacter ('_', '-');
    }

    return {};
   #else
    return juce::SystemStats::getDisplayLanguage();
   #endif
}
