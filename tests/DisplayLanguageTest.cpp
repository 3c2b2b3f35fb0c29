/*
 * Checks that getDisplayLanguageTag takes LC_ALL, then LC_MESSAGES, then LANG, passing over empty
 * or unset ones. It turns a locale into a hyphenated tag without its codeset or modifier, so
 * de_DE.UTF-8@euro gives de-DE. C stays C, and with none set the tag is empty.
 */
#include "DisplayLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
struct LocaleCase
{
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expectedTag;
};

// Null unsets the variable, so a value inherited from the environment or an earlier case cannot
// decide this one.
void setOrUnset (const char* name, const char* value)
{
    if (value != nullptr)
        setenv (name, value, 1);
    else
        unsetenv (name);
}

class DisplayLanguageTag : public testing::TestWithParam<LocaleCase> {};
} // namespace

TEST_P (DisplayLanguageTag, FollowsTheLocaleEnvironment)
{
    const auto& locale = GetParam();
    setOrUnset ("LC_ALL", locale.lcAll);
    setOrUnset ("LC_MESSAGES", locale.lcMessages);
    setOrUnset ("LANG", locale.lang);

    EXPECT_EQ (getDisplayLanguageTag(), juce::String (locale.expectedTag));
}

// In the fifth case, ko_KR in LC_ALL wins over both ja_JP in LC_MESSAGES and en_US in LANG.
INSTANTIATE_TEST_SUITE_P (Locales, DisplayLanguageTag, testing::Values (
    LocaleCase { nullptr, nullptr, "ja_JP.UTF-8", "ja-JP" },
    LocaleCase { nullptr, nullptr, "zh_TW.Big5", "zh-TW" },
    LocaleCase { nullptr, nullptr, "de_DE.UTF-8@euro", "de-DE" },
    LocaleCase { nullptr, "zh_CN.UTF-8", "en_US.UTF-8", "zh-CN" },
    LocaleCase { "ko_KR.UTF-8", "ja_JP.UTF-8", "en_US.UTF-8", "ko-KR" },
    LocaleCase { "", "", "en_US", "en-US" },
    LocaleCase { nullptr, nullptr, "C", "C" },
    LocaleCase { nullptr, nullptr, nullptr, "" }));
