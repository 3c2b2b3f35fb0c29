/*
 * Picks the texts of the new-version notice and the About box by the display language's prefix,
 * and shows them as non-modal alerts. showAboutDialogs returns early while an earlier alert is
 * still up. Otherwise it shows the About box at once, or first the notice, whose answer callback
 * keeps its own copy of the texts, may open the maker's site, and then shows the About box, so
 * nothing of the caller is needed once it returns.
 */
#include "AboutDialogs.h"

#include "MakerWebSite.h"
#include "NonModalAlert.h"

namespace
{
const juce::String productName (JucePlugin_Name);
const juce::String versionLine = juce::String ("Version:") + JucePlugin_VersionString;
const juce::String copyrightLine ("Copyright (c) 2026 VARNO-AUDIO");

juce::String utf8 (const char* text)
{
    return juce::String::fromUTF8 (text);
}

juce::String joinLines (std::initializer_list<juce::String> lines)
{
    juce::StringArray all;

    for (auto& line : lines)
        all.add (line);

    return all.joinIntoString ("\n");
}

AboutTexts getEnglishTexts()
{
    return { "New " + productName + " is released",
             "Do you want to get the new version ? ",
             "Yes, open the webpage",
             "No, check later",
             "About " + productName,
             joinLines ({ versionLine,
                          {},
                          "Sound design : Renji Mizuhara",
                          "UI Design : Renji Mizuhara",
                          "Development : VARNO-AUDIO",
                          "Distribute : Aozora Sound Distribution",
                          {},
                          copyrightLine }) };
}

AboutTexts getJapaneseTexts()
{
    return { utf8 ("新しいバージョンの") + productName
                 + utf8 ("がリリースされています"),
             utf8 ("Webサイトから新しいバージョンを入手しますか？ "),
             utf8 ("はい"),
             utf8 ("いいえ"),
             productName + utf8 ("について"),
             joinLines ({ versionLine,
                          {},
                          utf8 ("サウンドデザイン : 水原蓮司"),
                          utf8 ("UIデザイン : 水原蓮司"),
                          utf8 ("開発 : VARNO-AUDIO（ヴァルノ・オーディオ）"),
                          utf8 ("販売 : あおぞらサウンド流通"),
                          {},
                          copyrightLine }) };
}

AboutTexts getChineseTexts()
{
    return { utf8 ("新") + productName + utf8 ("发布"),
             utf8 ("你想获得新版本吗？"),
             utf8 ("是的"),
             utf8 ("没有"),
             utf8 ("关于") + productName,
             joinLines ({ versionLine,
                          {},
                          utf8 ("声音设计 : Renji Mizuhara"),
                          utf8 ("UI设计 : Renji Mizuhara"),
                          utf8 ("发展 : VARNO-AUDIO"),
                          utf8 ("销售 : Aozora Sound Distribution"),
                          {},
                          copyrightLine }) };
}

void showAboutBoxWithTexts (const AboutTexts& texts)
{
    // A single OK button whose callback does nothing: closing this box ends the dialogs.
    showNonModalAlert (texts.aboutTitle, texts.aboutMessage, juce::AlertWindow::NoIcon, { "  OK  " }, [] (int) {});
}
} // namespace

AboutTexts getAboutTexts (const juce::String& displayLanguage)
{
    // Only the prefix counts, so "ja-JP" gives Japanese, "zh" with any region gives Chinese, and
    // an empty or any other tag gives English.
    if (displayLanguage.startsWith ("ja"))
        return getJapaneseTexts();

    if (displayLanguage.startsWith ("zh"))
        return getChineseTexts();

    return getEnglishTexts();
}

void showAboutDialogs (const juce::String& displayLanguage, bool newVersionAvailable)
{
    // One set of dialogs at a time: a click while one is up brings it forward.
    if (raiseNonModalAlert())
        return;

    const auto texts = getAboutTexts (displayLanguage);

    if (! newVersionAvailable)
    {
        showAboutBoxWithTexts (texts);
        return;
    }

    // The texts are captured by value, as the callback runs after this function has returned.
    showNonModalAlert (texts.noticeTitle, texts.noticeMessage, juce::AlertWindow::WarningIcon,
                       { texts.openSiteButton, texts.laterButton },
                       [texts] (int choice)
                       {
                           if (choice == 1)
                               juce::URL (getMakerSiteAddress()).launchInDefaultBrowser();

                           // Shown whatever the answer, whether or not the site was opened.
                           showAboutBoxWithTexts (texts);
                       });
}
