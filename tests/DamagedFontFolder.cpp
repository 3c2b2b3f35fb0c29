#include "DamagedFontFolder.h"

#include "FontconfigTools.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

namespace
{
// fontconfig renames the damaged copy while it indexes it, so that sans-serif text can prefer it to the
// intact one.
constexpr auto configTemplate = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>FOLDER/fonts</dir>
  <cachedir>FOLDER/cache</cachedir>
  <match target="scan">
    <test name="file"><string>DAMAGED</string></test>
    <edit name="family" mode="assign_replace"><string>Tarvix Damaged Copy</string></edit>
  </match>
  <alias><family>sans-serif</family><prefer><family>Tarvix Damaged Copy</family></prefer></alias>
</fontconfig>
)";

std::uint32_t readBigEndian (const juce::MemoryBlock& data, std::size_t offset, std::size_t bytes)
{
    std::uint32_t value = 0;

    for (std::size_t i = 0; i < bytes; ++i)
        value = (value << 8) | static_cast<std::uint8_t> (data[offset + i]);

    return value;
}

void writeBigEndian (juce::MemoryBlock& data, std::size_t offset, std::uint32_t value, std::size_t bytes)
{
    for (std::size_t i = bytes; i-- > 0; value >>= 8)
        data[offset + i] = static_cast<char> (value & 0xff);
}

// A table of the first face, where its record in the table directory places it.
struct Table
{
    std::size_t record, offset, length;
};

std::optional<Table> findTable (const juce::MemoryBlock& data, const char* tag)
{
    const auto isCollection = data.getSize() >= 16 && std::memcmp (data.getData(), "ttcf", 4) == 0;
    const std::size_t face = isCollection ? readBigEndian (data, 12, 4) : 0;
    const std::size_t tables = readBigEndian (data, face + 4, 2);

    for (std::size_t i = 0; i < tables; ++i)
    {
        const auto record = face + 12 + 16 * i;

        if (std::memcmp (static_cast<const char*> (data.getData()) + record, tag, 4) == 0)
            return Table { record, readBigEndian (data, record + 8, 4), readBigEndian (data, record + 12, 4) };
    }

    ADD_FAILURE() << "the font has no '" << tag << "' table";
    return {};
}

// Where a character map can come from is renamed: the 'cmap' table, and 'post', whose glyph names
// FreeType would make a Unicode map of in its place.
void loseCharacterMaps (juce::MemoryBlock& data)
{
    for (const auto* tag : { "cmap", "post" })
        if (const auto table = findTable (data, tag))
            data[table->record] = 'x';
}

// Equal but not both zero, where FreeType would take another table's instead.
void takeAwayHeight (juce::MemoryBlock& data)
{
    if (const auto hhea = findTable (data, "hhea"))
        writeBigEndian (data, hhea->offset + 6, readBigEndian (data, hhea->offset + 4, 2), 2);
}

// Each glyph keeps a length of its own, so that it is not merely an empty one.
void placeGlyphsPastEnd (juce::MemoryBlock& data)
{
    const auto head = findTable (data, "head");
    const auto loca = findTable (data, "loca");
    const auto glyf = findTable (data, "glyf");
    ASSERT_TRUE (head && loca && glyf);
    ASSERT_EQ (readBigEndian (data, head->offset + 50, 2), 1u) << "the font's 'loca' holds short offsets, which may not reach past 'glyf'";

    for (std::size_t glyph = 0; glyph < loca->length / 4; ++glyph)
        writeBigEndian (data, loca->offset + 4 * glyph, static_cast<std::uint32_t> (glyf->length + 4 * (glyph + 1)), 4);
}

void countNoGlyphs (juce::MemoryBlock& data)
{
    if (const auto maxp = findTable (data, "maxp"))
        writeBigEndian (data, maxp->offset + 4, 0, 2);
}

// In place, so that the folder looks unchanged to fontconfig and its index stays in use.
void damage (const juce::File& file, FontDamage damage)
{
    juce::MemoryBlock data;
    ASSERT_TRUE (file.loadFileAsData (data));

    switch (damage)
    {
        case FontDamage::cutShort:          data.setSize (64 * 1024); break;
        case FontDamage::overwritten:       data.fillWith (0); break;
        case FontDamage::characterMapsLost: loseCharacterMaps (data); break;
        case FontDamage::noHeight:          takeAwayHeight (data); break;
        case FontDamage::glyphsPastEnd:     placeGlyphsPastEnd (data); break;
        case FontDamage::noGlyphs:          countNoGlyphs (data); break;
    }

    const auto path = file.getFullPathName().toStdString();

    {
        std::fstream stream (path, std::ios::in | std::ios::out | std::ios::binary);
        stream.write (static_cast<const char*> (data.getData()), static_cast<std::streamsize> (data.getSize()));
        ASSERT_TRUE (stream.good());
    }

    std::filesystem::resize_file (path, data.getSize());
}
} // namespace

DamagedFontFolder::DamagedFontFolder (const juce::File& font, FontDamage kind, bool withIntactCopy)
    : folder (juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tarvix-fonts", {}, false)),
      extension (font.getFileExtension())
{
    EXPECT_TRUE (getDamagedCopy().getParentDirectory().createDirectory());
    EXPECT_TRUE (font.copyFileTo (getDamagedCopy()));

    if (withIntactCopy)
    {
        EXPECT_TRUE (font.copyFileTo (getIntactCopy()));
    }

    EXPECT_TRUE (getConfigFile().replaceWithText (juce::String (configTemplate)
                                                      .replace ("FOLDER", folder.getFullPathName())
                                                      .replace ("DAMAGED", getDamagedCopy().getFullPathName())));
    runFontconfigTool ({ "fc-cache", "--force" }, getConfigFile());
    damage (getDamagedCopy(), kind);
}

DamagedFontFolder::~DamagedFontFolder()
{
    folder.deleteRecursively();
}
