#include "AboutDialogs.h"
#include "AlertAnswerer.h"
#include "DisplayLanguage.h"
#include "EditorFixture.h"
#include "LanguageTypefaces.h"
#include "LocaleRestorer.h"
#include "PanelLayout.h"
#include "PanelPictures.h"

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

juce::String runFontconfigTool (const juce::StringArray& command)
{
    juce::ChildProcess tool;
    return tool.start (command) ? tool.readAllProcessOutput() : juce::String();
}

// The font file that fontconfig picks for sans-serif text in the language, as fc-match tells a user.
juce::File fontFileFontconfigPicks (const juce::String& fontconfigLanguage)
{
    const auto path = runFontconfigTool ({ "fc-match", "--format=%{file}", "sans-serif:lang=" + fontconfigLanguage });
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

// Nameless, and drawing nothing, where the file cannot be read.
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
// that fontconfig picks for the language.
juce::Typeface::Ptr expectedTypeface (const LanguageCase& language)
{
    if (language.typefaceName == nullptr)
        return juce::Font::getDefaultTypefaceForFont (juce::Font());

    if (juce::Font::findAllTypefaceNames().contains (language.typefaceName))
        return juce::Typeface::createSystemTypefaceFor (juce::Font (language.typefaceName, 16.0f, juce::Font::plain));

    return typefaceOfFile (fontFileFontconfigPicks (language.fontconfigLanguage));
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

class DialogTypefaceByDisplayLanguage : public testing::TestWithParam<LanguageCase> {};

class AboutBoxByDisplayLanguage : public EditorTest, public testing::WithParamInterface<LanguageCase> {};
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

// The alert font is taken from the About box while it is up in its window on the display.
TEST_P (AboutBoxByDisplayLanguage, DrawsItsLatinLineAndTheLanguageAsTheExpectedTypefaceDoes)
{
    const ScopedDisplayLanguage language (GetParam().locale);
    setDialogTypefaceName ({});
    reopenEditor();

    juce::Font alertFont;
    AlertAnswerer answerer ({ "  OK  " });
    answerer.whileShown = [&]
    {
        auto* alert = juce::Component::getCurrentlyModalComponent();
        alertFont = alert->getLookAndFeel().getAlertWindowMessageFont();
        saveForViewing (alert->createComponentSnapshot (alert->getLocalBounds()),
                        juce::String ("about-box-") + GetParam().locale);
    };

    click (PanelLayout::logo.getCentre());
    ASSERT_EQ (answerer.shown.size(), 1u);

    const auto texts = getAboutTexts (getDisplayLanguageTag());
    const auto versionLine = texts.aboutMessage.upToFirstOccurrenceOf ("\n", false, false);
    const auto expectedFont = juce::Font (expectedTypeface (GetParam())).withHeight (alertFont.getHeight());

    for (const auto& line : { versionLine, texts.noticeMessage })
    {
        const auto expectedInk = inkedPixels (expectedFont, line);
        ASSERT_GT (expectedInk, 100) << "no font for the language? " << line;
        EXPECT_NEAR (inkedPixels (alertFont, line), expectedInk, expectedInk / 20) << line;
    }
}

INSTANTIATE_TEST_SUITE_P (Locales, AboutBoxByDisplayLanguage, displayLanguages, localeName);

TEST (LanguageTypefaces, OnePerLanguageOfTheFontThatFontconfigPicksAndNoneWhereNoFontDrawsTheLanguage)
{
    const auto japaneseTypeface = getTypefaceForLanguage ("ja");
    ASSERT_NE (japaneseTypeface, nullptr);
    EXPECT_EQ (japaneseTypeface->getName(), typefaceOfFile (fontFileFontconfigPicks ("ja"))->getName());
    EXPECT_EQ (getTypefaceForLanguage ("ja"), japaneseTypeface);

    // Where no font covers a language, fontconfig still picks one: a Latin font, here for Sinhala.
    if (runFontconfigTool ({ "fc-list", ":lang=si", "file" }).isNotEmpty())
        GTEST_SKIP() << "a font for Sinhala is installed";

    ASSERT_TRUE (fontFileFontconfigPicks ("si").existsAsFile());
    EXPECT_EQ (getTypefaceForLanguage ("si"), nullptr);
}
