#include "AboutDialogs.h"
#include "AlertAnswerer.h"
#include "CaseName.h"
#include "DamagedFontFolder.h"
#include "DisplayLanguage.h"
#include "EditorFixture.h"
#include "FontconfigTools.h"
#include "LanguageTypefaces.h"
#include "LocaleRestorer.h"
#include "PanelLayout.h"
#include "PanelPictures.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>

namespace
{
// The framework keeps the default sans-serif typeface and its name to itself; an explicit
// instantiation may name private members.
struct SansSerifName     { using Pointer = juce::String juce::LookAndFeel::*;        friend Pointer member (SansSerifName); };
struct SansSerifTypeface { using Pointer = juce::Typeface::Ptr juce::LookAndFeel::*; friend Pointer member (SansSerifTypeface); };

template <typename Tag, typename Tag::Pointer pointer>
struct ExposePrivateMember
{
    friend typename Tag::Pointer member (Tag) { return pointer; }
};

template struct ExposePrivateMember<SansSerifName, &juce::LookAndFeel::defaultSans>;
template struct ExposePrivateMember<SansSerifTypeface, &juce::LookAndFeel::defaultTypeface>;

juce::LookAndFeel& defaultLookAndFeel() { return juce::Desktop::getInstance().getDefaultLookAndFeel(); }

juce::Typeface::Ptr typefaceSetForTheDialogs() { return defaultLookAndFeel().*member (SansSerifTypeface {}); }

// What the dialogs draw with, by name: the typeface set, else the name set. A typeface made of a name
// that no installed font has comes back nameless, so the name is read where it is kept.
juce::String dialogTypefaceName()
{
    if (const auto typeface = typefaceSetForTheDialogs())
        return typeface->getName();

    return defaultLookAndFeel().*member (SansSerifName {});
}

// An empty name gives back the framework's default typeface.
void setDialogTypefaceName (const juce::String& name)
{
    defaultLookAndFeel().setDefaultSansSerifTypeface (nullptr);
    defaultLookAndFeel().setDefaultSansSerifTypefaceName (name);
}

void openAndCloseEditorIn (const char* locale)
{
    const ScopedDisplayLanguage language (locale);
    TarvixAudioProcessor processor;
    const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    ASSERT_NE (dynamic_cast<TarvixAudioProcessorEditor*> (editor.get()), nullptr);
}

// The typeface that the framework makes of a font file, which FreeType must be able to open.
juce::Typeface::Ptr typefaceOfFile (const juce::File& file)
{
    juce::MemoryBlock data;
    file.loadFileAsData (data);
    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}

struct LanguageCase
{
    const char* locale;
    // What the editor names for the language, and the language of the dialogs' texts in fontconfig's
    // terms; none for a language whose dialogs are English.
    const char* typefaceName;
    const char* fontconfigLanguage;
};

void PrintTo (const LanguageCase& language, std::ostream* os) { *os << language.locale; }

// What the dialogs must draw with once an editor has opened in the language, starting from the
// framework's default: the named typeface where the framework has a font of that name, else the font
// that draws the language.
juce::Typeface::Ptr expectedTypeface (const LanguageCase& language)
{
    if (language.typefaceName == nullptr)
        return juce::Font::getDefaultTypefaceForFont (juce::Font());

    if (juce::Font::findAllTypefaceNames().contains (language.typefaceName))
        return juce::Typeface::createSystemTypefaceFor (juce::Font (language.typefaceName, 16.0f, juce::Font::plain));

    return typefaceOfFile (fontFileDrawingLanguage (language.fontconfigLanguage));
}

const LanguageCase japanese { "ja_JP.UTF-8", "Meiryo UI", "ja" };
const LanguageCase simplifiedChinese { "zh_CN.UTF-8", "PingFang SC", "zh-cn" };
// The dialogs show simplified Chinese in every region.
const LanguageCase chineseInTaiwan { "zh_TW.UTF-8", "PingFang SC", "zh-cn" };
const LanguageCase english { "en_US.UTF-8", nullptr, nullptr };
const LanguageCase korean { "ko_KR.UTF-8", nullptr, nullptr };
const LanguageCase upperCaseChinese { "ZH_CN.UTF-8", nullptr, nullptr };

const auto displayLanguages = testing::Values (japanese, simplifiedChinese, chineseInTaiwan, english, korean, upperCaseChinese);

std::string localeName (const testing::TestParamInfo<LanguageCase>& info)
{
    return juce::String (info.param.locale).upToFirstOccurrenceOf (".", false, false).toStdString();
}

// Pixels that the line leaves ink on, drawn black on transparent.
int inkedPixels (const juce::Font& font, const juce::String& line)
{
    juce::Image image (juce::Image::ARGB, 800, 60, true);

    {
        juce::Graphics g (image);
        g.setColour (juce::Colours::black);
        g.setFont (font);
        g.drawSingleLineText (line, 4, 40);
    }

    int inked = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                ++inked;

    return inked;
}

juce::String versionLine()
{
    return getAboutTexts (getDisplayLanguageTag()).aboutMessage.upToFirstOccurrenceOf ("\n", false, false);
}

class DialogTypefaceByDisplayLanguage : public testing::TestWithParam<LanguageCase> {};

class AboutBoxTest : public EditorTest
{
public:
    // Opens a new editor, then the About box with the logo, and gives the font of its message, taken
    // from the box while it is up in its window on the display. The box is left for viewing.
    juce::Font aboutBoxMessageFont (const juce::String& viewName)
    {
        reopenEditor();

        juce::Font alertFont;
        AlertAnswerer answerer ({ "  OK  " });
        answerer.whileShown = [&]
        {
            auto* alert = findAlertUp();
            alertFont = alert->getLookAndFeel().getAlertWindowMessageFont();
            saveForViewing (alert->createComponentSnapshot (alert->getLocalBounds()), viewName);
        };

        click (PanelLayout::logo.getCentre());
        EXPECT_TRUE (answerer.waitForAnswers (1)) << answerer.shown.size() << " shown";
        return alertFont;
    }

    // The line leaves about as much ink in the font as in the typeface expected.
    static void expectDrawnAs (const juce::Font& font, const juce::Typeface::Ptr& expectedTypeface, const juce::String& line)
    {
        const auto expectedInk = inkedPixels (juce::Font (expectedTypeface).withHeight (font.getHeight()), line);
        ASSERT_GT (expectedInk, 100) << "no font for the language? " << line;
        EXPECT_NEAR (inkedPixels (font, line), expectedInk, expectedInk / 20) << line;
    }
};

class AboutBoxByDisplayLanguage : public AboutBoxTest, public testing::WithParamInterface<LanguageCase> {};
} // namespace

TEST_P (DialogTypefaceByDisplayLanguage, IsTheNamedOneWhereTheFrameworkHasItElseTheFontForTheLanguage)
{
    // A name no editor sets, so that a change of any kind shows.
    setDialogTypefaceName ("Tarvix Test Sans");
    openAndCloseEditorIn (GetParam().locale);

    EXPECT_EQ (dialogTypefaceName(), GetParam().typefaceName == nullptr ? juce::String ("Tarvix Test Sans")
                                                                        : expectedTypeface (GetParam())->getName());
}

INSTANTIATE_TEST_SUITE_P (Locales, DialogTypefaceByDisplayLanguage, displayLanguages, localeName);

TEST (DialogTypeface, StaysForLaterEditorsUntilOneSetsAnotherAndIsReadOnlyOnce)
{
    setDialogTypefaceName ({});
    openAndCloseEditorIn (japanese.locale);
    const auto firstJapaneseTypeface = typefaceSetForTheDialogs();

    openAndCloseEditorIn (english.locale);
    EXPECT_EQ (dialogTypefaceName(), expectedTypeface (japanese)->getName());

    openAndCloseEditorIn (simplifiedChinese.locale);
    EXPECT_EQ (dialogTypefaceName(), expectedTypeface (simplifiedChinese)->getName());

    // Later openings take the typeface made at the first, without reading its font again.
    setDialogTypefaceName ({});
    openAndCloseEditorIn (japanese.locale);
    EXPECT_EQ (typefaceSetForTheDialogs(), firstJapaneseTypeface);
}

TEST_P (AboutBoxByDisplayLanguage, DrawsItsLatinLineAndTheLanguageAsTheExpectedTypefaceDoes)
{
    const ScopedDisplayLanguage language (GetParam().locale);
    setDialogTypefaceName ({});
    const auto alertFont = aboutBoxMessageFont (juce::String ("about-box-") + GetParam().locale);

    for (const auto& line : { versionLine(), getAboutTexts (getDisplayLanguageTag()).noticeMessage })
        expectDrawnAs (alertFont, expectedTypeface (GetParam()), line);
}

INSTANTIATE_TEST_SUITE_P (Locales, AboutBoxByDisplayLanguage, displayLanguages, localeName);

namespace
{
// Fonts that the tests install. A TrueType collection whose first face draws both languages:
const juce::File wenQuanYi ("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc");
// A font for Japanese that maps no Latin letter, not damaged for that: the framework draws each of those
// as the face's box for a missing character.
const juce::File droidSansFallback ("/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf");

struct DamagedFontCase
{
    const char* name;
    LanguageCase language;
    juce::File font;
    FontDamage damage;
    bool intactCopyFollows;
};

void PrintTo (const DamagedFontCase& damaged, std::ostream* os) { *os << damaged.name; }

// Ends a death test's child process with the verdict of what it ran in it. Of the child, the death
// test shows only its standard error, so each failure is told there.
[[noreturn]] void exitWithVerdict (const std::function<void()>& run)
{
    run();

    const auto& result = *testing::UnitTest::GetInstance()->current_test_info()->result();

    for (int i = 0; i < result.total_part_count(); ++i)
        if (result.GetTestPartResult (i).failed())
            std::cerr << result.GetTestPartResult (i) << '\n';

    std::fflush (nullptr);
    std::_Exit (result.Failed() ? 1 : 0);
}

class AboutBoxWithDamagedLanguageFont : public AboutBoxTest, public testing::WithParamInterface<DamagedFontCase>
{
public:
    // The only font that fontconfig lists for the language is a damaged copy of a font that the tests
    // install, so that each kind of damage does what it says, or that and then an intact copy. The
    // dialogs draw with the intact copy, the language included, where there is one, else keep the
    // framework's default typeface, whose Latin text draws.
    void openAboutBoxOverDamagedFont()
    {
        const auto& damaged = GetParam();
        const auto* fontconfigLanguage = damaged.language.fontconfigLanguage;
        const DamagedFontFolder fonts (damaged.font, damaged.damage, damaged.intactCopyFollows);
        ASSERT_EQ (fontFileFontconfigPicks (fontconfigLanguage, fonts.getConfigFile()), fonts.getDamagedCopy()) << "fontconfig passes the damaged copy over";

        // Nothing in this process has asked fontconfig anything yet, so it reads this set-up.
        setenv ("FONTCONFIG_FILE", fonts.getConfigFile().getFullPathName().toRawUTF8(), 1);
        const ScopedDisplayLanguage language (damaged.language.locale);
        setDialogTypefaceName ({});
        const auto alertFont = aboutBoxMessageFont (juce::String ("about-box-damaged-font-") + damaged.name);

        const auto expected = damaged.intactCopyFollows ? typefaceOfFile (fonts.getIntactCopy())
                                                        : juce::Font::getDefaultTypefaceForFont (juce::Font());
        EXPECT_EQ (dialogTypefaceName(), damaged.intactCopyFollows ? expected->getName() : juce::String());
        expectDrawnAs (alertFont, expected, versionLine());

        if (damaged.intactCopyFollows)
            expectDrawnAs (alertFont, expected, getAboutTexts (getDisplayLanguageTag()).noticeMessage);
    }
};

const DamagedFontCase damagedFontCases[] {
    { "ja_JP_CutShort_Alone",                                japanese,          wenQuanYi,         FontDamage::cutShort,          false },
    { "ja_JP_Overwritten_Alone",                             japanese,          wenQuanYi,         FontDamage::overwritten,       false },
    { "ja_JP_CharacterMapsLost_Alone",                       japanese,          wenQuanYi,         FontDamage::characterMapsLost, false },
    { "zh_CN_CutShort_Alone",                                simplifiedChinese, wenQuanYi,         FontDamage::cutShort,          false },
    { "zh_CN_Overwritten_Alone",                             simplifiedChinese, wenQuanYi,         FontDamage::overwritten,       false },
    { "zh_CN_CharacterMapsLost_Alone",                       simplifiedChinese, wenQuanYi,         FontDamage::characterMapsLost, false },
    { "ja_JP_NoHeight_Alone",                                japanese,          wenQuanYi,         FontDamage::noHeight,          false },
    { "ja_JP_GlyphsPastEnd_Alone",                           japanese,          wenQuanYi,         FontDamage::glyphsPastEnd,     false },
    { "ja_JP_NoGlyphs_Alone",                                japanese,          wenQuanYi,         FontDamage::noGlyphs,          false },
    { "zh_CN_NoHeight_Alone",                                simplifiedChinese, wenQuanYi,         FontDamage::noHeight,          false },
    { "zh_CN_GlyphsPastEnd_Alone",                           simplifiedChinese, wenQuanYi,         FontDamage::glyphsPastEnd,     false },
    { "zh_CN_NoGlyphs_Alone",                                simplifiedChinese, wenQuanYi,         FontDamage::noGlyphs,          false },
    { "ja_JP_Overwritten_IntactCopyFollows",                 japanese,          wenQuanYi,         FontDamage::overwritten,       true },
    { "zh_CN_CharacterMapsLost_IntactCopyFollows",           simplifiedChinese, wenQuanYi,         FontDamage::characterMapsLost, true },
    { "ja_JP_GlyphsPastEnd_IntactCopyFollows",               japanese,          wenQuanYi,         FontDamage::glyphsPastEnd,     true },
    { "ja_JP_CutShort_IntactCopyWithoutLatinLettersFollows", japanese,          droidSansFallback, FontDamage::cutShort,          true },
};
} // namespace

// Each case runs in a child process, so that a crash fails that case alone.
TEST_P (AboutBoxWithDamagedLanguageFont, OpensAndItsDialogsDrawAsTheIntactCopyElseTheDefaultTypefaceDoes)
{
    // The framework's threads, which the dialogs need, do not survive a mere fork: the child starts
    // afresh, and in English, so that its first editor leaves fontconfig alone.
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    const ScopedDisplayLanguage startInEnglish (english.locale);

    EXPECT_EXIT (exitWithVerdict ([this] { openAboutBoxOverDamagedFont(); }), testing::ExitedWithCode (0), "");
}

INSTANTIATE_TEST_SUITE_P (Cases, AboutBoxWithDamagedLanguageFont, testing::ValuesIn (damagedFontCases), CaseName());

TEST (LanguageTypefaces, OnePerLanguageOfTheFontThatFontconfigPicksAndNoneWhereNoFontDrawsTheLanguage)
{
    const auto japaneseText = getAboutTexts ("ja-JP").aboutMessage;
    const auto japaneseTypeface = getTypefaceForLanguage ("ja", japaneseText);
    ASSERT_NE (japaneseTypeface, nullptr);
    EXPECT_EQ (japaneseTypeface->getName(), typefaceOfFile (fontFileDrawingLanguage ("ja"))->getName());
    EXPECT_EQ (getTypefaceForLanguage ("ja", japaneseText), japaneseTypeface);

    // Where no font covers a language, fontconfig still picks one: a Latin font, here for Sinhala,
    // which draws Latin text but not the language.
    if (runFontconfigTool ({ "fc-list", ":lang=si", "file" }).isNotEmpty())
        GTEST_SKIP() << "a font for Sinhala is installed";

    ASSERT_TRUE (fontFileFontconfigPicks ("si").existsAsFile());
    EXPECT_EQ (getTypefaceForLanguage ("si", "Version"), nullptr);
}
