#pragma once

#include <juce_core/juce_core.h>

// How a font file goes bad after fontconfig has listed it.
enum class FontDamage
{
    cutShort,          // a download or copy that stopped early
    overwritten,       // a file whose blocks were lost, read back as zeros
    characterMapsLost, // the directory of its first face damaged so that no character map is left
    // The tables of its first face damaged so that it opens with a character map but draws nothing:
    noHeight,          // 'hhea' with its ascender equal to its descender
    glyphsPastEnd,     // 'loca' placing every glyph past the end of 'glyf', where each loads empty
    noGlyphs           // 'maxp' counting no glyph, so that no character maps to one
};

// A fontconfig set-up of a test's own in a temporary folder, with no font but copies of `font`: one
// that fontconfig indexes intact and that is damaged afterwards in place, so that fontconfig still
// lists it as it was, and where asked an intact copy, which fontconfig ranks after it for
// sans-serif text. Removed with the object.
class DamagedFontFolder
{
public:
    DamagedFontFolder (const juce::File& font, FontDamage, bool withIntactCopy);
    ~DamagedFontFolder();

    DamagedFontFolder (const DamagedFontFolder&) = delete;
    DamagedFontFolder& operator= (const DamagedFontFolder&) = delete;

    // For FONTCONFIG_FILE.
    juce::File getConfigFile() const { return folder.getChildFile ("fonts.conf"); }
    juce::File getDamagedCopy() const { return folder.getChildFile ("fonts/damaged-copy").withFileExtension (extension); }
    juce::File getIntactCopy() const { return folder.getChildFile ("fonts/intact-copy").withFileExtension (extension); }

private:
    const juce::File folder;
    const juce::String extension;
};
