/*
 * Checks the update notice and the about box that showAboutDialogs puts up for a display language.
 * An AlertAnswerer answers each alert and records what it showed. Each language tag is paired with
 * the texts it must produce: tags with no texts of their own, an empty tag, and "JA-JP" in upper
 * case all expect the English set. A second fixture puts a script named xdg-open first on PATH, so
 * the test can see which notice answer opened a web page.
 */
#include "AboutDialogs.h"
#include "AlertAnswerer.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
// One language's full set of alert texts, compared exactly, so trailing spaces and full-width
// punctuation must match.
struct ExpectedTexts
{
    juce::String noticeTitle, noticeMessage, openSiteButton, laterButton, aboutTitle, aboutMessage;
};

// A plain const char* given to juce::String is read as ASCII, so the non-ASCII literals are
// decoded here as UTF-8.
juce::String utf8 (const char* text) { return juce::String::fromUTF8 (text); }

const ExpectedTexts english {
    "New Tarvix is released",
    "Do you want to get the new version ? ",
    "Yes, open the webpage",
    "No, check later",
    "About Tarvix",
    "Version:1.0.2\n"
    "\n"
    "Sound design : Renji Mizuhara\n"
    "UI Design : Renji Mizuhara\n"
    "Development : VARNO-AUDIO\n"
    "Distribute : Aozora Sound Distribution\n"
    "\n"
    "Copyright (c) 2026 VARNO-AUDIO"
};

// The full-width question mark U+FF1F and parentheses U+FF08, U+FF09 are spelled out.
const ExpectedTexts japanese {
    utf8 ("新しいバージョンのTarvixがリリースされています"),
    utf8 ("Webサイトから新しいバージョンを入手しますか\uFF1F "),
    utf8 ("はい"),
    utf8 ("いいえ"),
    utf8 ("Tarvixについて"),
    utf8 ("Version:1.0.2\n"
          "\n"
          "サウンドデザイン : 水原蓮司\n"
          "UIデザイン : 水原蓮司\n"
          "開発 : VARNO-AUDIO\uFF08ヴァルノ・オーディオ\uFF09\n"
          "販売 : あおぞらサウンド流通\n"
          "\n"
          "Copyright (c) 2026 VARNO-AUDIO")
};

// Shared by the zh-CN, zh-TW and zh-HK cases. Unlike the other two sets, its notice message has no
// trailing space.
const ExpectedTexts chinese {
    utf8 ("新Tarvix发布"),
    utf8 ("你想获得新版本吗\uFF1F"),
    utf8 ("是的"),
    utf8 ("没有"),
    utf8 ("关于Tarvix"),
    utf8 ("Version:1.0.2\n"
          "\n"
          "声音设计 : Renji Mizuhara\n"
          "UI设计 : Renji Mizuhara\n"
          "发展 : VARNO-AUDIO\n"
          "销售 : Aozora Sound Distribution\n"
          "\n"
          "Copyright (c) 2026 VARNO-AUDIO")
};

void expectNotice (const ShownAlert& alert, const ExpectedTexts& texts)
{
    EXPECT_EQ (alert.title, texts.noticeTitle);
    EXPECT_EQ (alert.message, texts.noticeMessage);
    // Buttons are listed left to right, so the open-site button must sit left of the later button
    // and return 1.
    EXPECT_EQ (alert.buttons, juce::StringArray (texts.openSiteButton, texts.laterButton));
    EXPECT_EQ (alert.returnValues, juce::Array<int> (1, 2));
    EXPECT_EQ (alert.icon, juce::AlertWindow::WarningIcon);
}

void expectAboutBox (const ShownAlert& alert, const ExpectedTexts& texts)
{
    EXPECT_EQ (alert.title, texts.aboutTitle);
    EXPECT_EQ (alert.message, texts.aboutMessage);
    // The OK label carries two spaces on each side, and the match is exact.
    EXPECT_EQ (alert.buttons, juce::StringArray ("  OK  "));
    EXPECT_EQ (alert.returnValues, juce::Array<int> (1));
    EXPECT_EQ (alert.icon, juce::AlertWindow::NoIcon);
}

// The browser launcher that the framework runs is replaced by one that only notes the address.
class AboutDialogsWithBrowserStandIn : public testing::Test
{
protected:
    void SetUp() override
    {
        // TemporaryFile only supplies an unused path; creating a directory there gives the script
        // a private folder.
        folder.getFile().createDirectory();
        const auto launcher = folder.getFile().getChildFile ("xdg-open");
        // "$*" joins all the launcher's arguments into one line and appends it, so every launch
        // leaves one line in the file.
        launcher.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + openedAddresses.getFullPathName() + "'\n",
                                false, false, "\n");
        launcher.setExecutePermission (true);
        originalPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
        // Prepending the folder makes a lookup of xdg-open find this script before any system
        // copy. TearDown puts the saved PATH back.
        setenv ("PATH", (folder.getFile().getFullPathName() + ":" + originalPath).toRawUTF8(), 1);
    }

    void TearDown() override
    {
        setenv ("PATH", originalPath.toRawUTF8(), 1);
    }

    juce::StringArray getOpenedAddresses() const
    {
        // trimEnd drops the final newline, so fromLines yields no empty last entry.
        return juce::StringArray::fromLines (openedAddresses.loadFileAsString().trimEnd());
    }

    juce::TemporaryFile folder;
    // Declared after folder, so folder is already built when this path is taken from it.
    juce::File openedAddresses { folder.getFile().getChildFile ("opened.txt") };
    juce::String originalPath;
};

struct LanguageCase
{
    const char* displayLanguage;
    // Points into the shared sets above, so several tags can expect one set.
    const ExpectedTexts* texts;
};

class AboutDialogsInLanguage : public testing::TestWithParam<std::tuple<LanguageCase, bool>> {};
} // namespace

TEST_P (AboutDialogsInLanguage, ShowTheNoticeOnlyWhenANewVersionExistsThenTheAboutBox)
{
    const auto [language, newVersionAvailable] = GetParam();
    // With a notice, the later button answers it and OK answers the about box that follows.
    // Without one, only OK is needed.
    AlertAnswerer answerer (newVersionAvailable ? juce::StringArray (language.texts->laterButton, "  OK  ")
                                                : juce::StringArray ("  OK  "));

    showAboutDialogs (language.displayLanguage, newVersionAvailable);

    // Fails unless exactly the expected number of alerts came and all are gone; the shown count
    // explains a failure.
    ASSERT_TRUE (answerer.waitForAnswers (newVersionAvailable ? 2u : 1u)) << answerer.shown.size() << " shown";

    // The notice, when there is one, comes first. The about box is always last, and with one alert
    // front and back are the same.
    if (newVersionAvailable)
        expectNotice (answerer.shown.front(), *language.texts);

    expectAboutBox (answerer.shown.back(), *language.texts);
}

INSTANTIATE_TEST_SUITE_P (DisplayLanguages, AboutDialogsInLanguage, testing::Combine (
    testing::Values (LanguageCase { "ja-JP", &japanese },
                     LanguageCase { "zh-CN", &chinese },
                     LanguageCase { "zh-TW", &chinese },
                     LanguageCase { "zh-HK", &chinese },
                     LanguageCase { "en-US", &english },
                     LanguageCase { "ko-KR", &english },
                     LanguageCase { "fr-FR", &english },
                     LanguageCase { "JA-JP", &english },
                     LanguageCase { "", &english }),
    testing::Bool()),
    [] (const auto& info)
    {
        // Test names must be identifiers. For example, "zh-TW" with a notice becomes
        // zh_TW_WithNotice, and the empty tag becomes NoLanguage_WithNotice.
        const juce::String tag (std::get<0> (info.param).displayLanguage);
        return (tag.isEmpty() ? juce::String ("NoLanguage") : tag.replaceCharacter ('-', '_'))
                 .toStdString() + (std::get<1> (info.param) ? "_WithNotice" : "_WithoutNotice");
    });

TEST_F (AboutDialogsWithBrowserStandIn, OnlyTheFirstButtonOpensTheMakersSiteAndTheAboutBoxAlwaysFollows)
{
    // Answers the notice with later, then Escape, then the open-site button. Only the last should
    // launch anything, and each round must still end in the about box.
    for (const auto& noticeAnswer : { english.laterButton, AlertAnswerer::escape, english.openSiteButton })
    {
        // A fresh answerer each round, so shown starts empty and indexes 0 and 1 belong to this
        // round.
        AlertAnswerer answerer ({ noticeAnswer, "  OK  " });
        showAboutDialogs ("en-US", true);

        ASSERT_TRUE (answerer.waitForAnswers (2)) << answerer.shown.size() << " shown";
        expectNotice (answerer.shown[0], english);
        expectAboutBox (answerer.shown[1], english);
    }

    // Launches run on their own; give a wrong one from the first two notices time to show up too.
    ASSERT_TRUE (waitUntil ([this] { return openedAddresses.existsAsFile(); }));
    // The first launch has appeared. The extra wait lets any launch wrongly made in an earlier
    // round land too, so the single-line check catches it.
    juce::Thread::sleep (300);
    EXPECT_EQ (getOpenedAddresses(), juce::StringArray ("https://" TARVIX_MAKER_HOST "/"));
}
