#include "LanguageTypefaces.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <memory>

namespace
{
// Far above a desktop's largest font collection for these languages (about 20 MB).
constexpr juce::int64 maxFontFileBytes = 64 * 1024 * 1024;

template <auto destroy>
struct Destroy
{
    template <typename Object>
    void operator() (Object* object) const { destroy (object); }
};

using Pattern = std::unique_ptr<FcPattern, Destroy<FcPatternDestroy>>;
using FontSet = std::unique_ptr<FcFontSet, Destroy<FcFontSetDestroy>>;
using FreeTypeLibrary = std::unique_ptr<FT_LibraryRec_, Destroy<FT_Done_FreeType>>;
using FreeTypeFace = std::unique_ptr<FT_FaceRec_, Destroy<FT_Done_Face>>;

const FcChar8* fontconfigText (const char* text)
{
    return reinterpret_cast<const FcChar8*> (text);
}

// The framework makes a typeface of a file's first face only, and draws outlines only. fontconfig's
// ranking falls back on fonts that lack the language, such as Latin ones, when nothing better exists.
bool drawsLanguage (FcPattern* font, const FcChar8* language)
{
    int faceIndex = -1;
    FcBool outline = FcFalse;
    FcLangSet* languages = nullptr;

    return FcPatternGetInteger (font, FC_INDEX, 0, &faceIndex) == FcResultMatch && faceIndex == 0
        && FcPatternGetBool (font, FC_OUTLINE, 0, &outline) == FcResultMatch && outline == FcTrue
        && FcPatternGetLangSet (font, FC_LANG, 0, &languages) == FcResultMatch
        && FcLangSetHasLang (languages, language) == FcLangEqual;
}

// The framework divides by the face's height, and draws a character as the outline that it loads as
// here. Tables damaged after fontconfig read them can leave a face that has no height, maps nothing,
// or loads every glyph empty. A character that the face does not map counts neither way: a font
// for the language may lack Latin letters, and shows them as its missing-character box.
bool drawsText (FT_Face face, const juce::String& text)
{
    if (face->ascender - face->descender <= 0)
        return false;

    auto mapsAny = false;

    for (const auto character : text)
    {
        const auto glyph = FT_Get_Char_Index (face, static_cast<FT_ULong> (character));

        if (glyph == 0 || juce::CharacterFunctions::isWhitespace (character))
            continue;

        if (FT_Load_Glyph (face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_IGNORE_TRANSFORM | FT_LOAD_NO_HINTING) != 0
            || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->glyph->outline.n_contours <= 0)
            return false;

        mapsAny = true;
    }

    return mapsAny;
}

// The framework makes its typeface of face 0 of the bytes and picks a character map for it, the
// Unicode one or else the first, checking neither: a file that fontconfig listed but that has since
// been damaged would crash it, or leave the dialogs blank. The same FreeType it draws with tries
// them first, with the same character map. The face must also carry the family name that the
// typeface is known by.
bool drawsTextWithFirstFace (const juce::MemoryBlock& data, const juce::String& text)
{
    FT_Library library = nullptr;

    if (FT_Init_FreeType (&library) != 0)
        return false;

    const FreeTypeLibrary libraryOwner (library);
    FT_Face face = nullptr;

    if (FT_New_Memory_Face (library, static_cast<const FT_Byte*> (data.getData()), static_cast<FT_Long> (data.getSize()), 0, &face) != 0)
        return false;

    const FreeTypeFace faceOwner (face);

    if (FT_Select_Charmap (face, FT_ENCODING_UNICODE) != 0
        && (face->num_charmaps == 0 || FT_Set_Charmap (face, face->charmaps[0]) != 0))
        return false;

    return face->family_name != nullptr && *face->family_name != 0 && drawsText (face, text);
}

juce::Typeface::Ptr readTypeface (const juce::File& file, const juce::String& text)
{
    juce::FileInputStream stream (file);

    if (! stream.openedOk() || stream.getTotalLength() > maxFontFileBytes)
        return nullptr;

    juce::MemoryBlock data;
    stream.readIntoMemoryBlock (data, (ssize_t) maxFontFileBytes);

    if (! stream.isExhausted() || ! drawsTextWithFirstFace (data, text))
        return nullptr;

    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}

juce::Typeface::Ptr findTypeface (const juce::String& fontconfigLanguage, const juce::String& text)
{
    const auto* language = fontconfigText (fontconfigLanguage.toRawUTF8());
    const Pattern wanted (FcPatternCreate());

    if (wanted == nullptr
        || ! FcPatternAddString (wanted.get(), FC_FAMILY, fontconfigText ("sans-serif"))
        || ! FcPatternAddString (wanted.get(), FC_LANG, language)
        || ! FcConfigSubstitute (nullptr, wanted.get(), FcMatchPattern))
        return nullptr;

    FcDefaultSubstitute (wanted.get());
    FcResult result = FcResultNoMatch;
    const FontSet ranked (FcFontSort (nullptr, wanted.get(), FcFalse, nullptr, &result));

    if (ranked == nullptr)
        return nullptr;

    for (int i = 0; i < ranked->nfont; ++i)
    {
        FcChar8* path = nullptr;

        if (! drawsLanguage (ranked->fonts[i], language)
            || FcPatternGetString (ranked->fonts[i], FC_FILE, 0, &path) != FcResultMatch)
            continue;

        const auto fileName = juce::String::fromUTF8 (reinterpret_cast<const char*> (path));

        if (juce::File::isAbsolutePath (fileName))
            if (auto typeface = readTypeface (juce::File (fileName), text))
                return typeface;
    }

    return nullptr;
}

// Released when the framework shuts down, with the module's other typefaces.
class LanguageTypefaces : private juce::DeletedAtShutdown
{
public:
    ~LanguageTypefaces() override { clearSingletonInstance(); }

    juce::Typeface::Ptr get (const juce::String& fontconfigLanguage, const juce::String& text)
    {
        const auto known = typefaces.find (fontconfigLanguage);

        if (known != typefaces.end())
            return known->second;

        return typefaces[fontconfigLanguage] = findTypeface (fontconfigLanguage, text);
    }

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (LanguageTypefaces)

private:
    // A null typeface notes a language that no installed font draws, so it is not looked up again.
    std::map<juce::String, juce::Typeface::Ptr> typefaces;
};

JUCE_IMPLEMENT_SINGLETON (LanguageTypefaces)
} // namespace

juce::Typeface::Ptr getTypefaceForLanguage (const juce::String& fontconfigLanguage, const juce::String& text)
{
    JUCE_ASSERT_MESSAGE_THREAD
    return LanguageTypefaces::getInstance()->get (fontconfigLanguage, text);
}
