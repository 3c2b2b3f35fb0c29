#include "DamagedFontFolder.h"

#include "FontconfigTools.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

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

std::uint32_t readBigEndian32 (const juce::MemoryBlock& data, std::size_t offset)
{
    std::uint32_t value = 0;

    for (std::size_t i = 0; i < 4; ++i)
        value = (value << 8) | static_cast<std::uint8_t> (data[offset + i]);

    return value;
}

// Where a character map can come from is renamed in the table directory of face 0: the 'cmap' table,
// and 'post', whose glyph names FreeType would make a Unicode map of in its place.
void loseCharacterMaps (juce::MemoryBlock& data)
{
    const auto isCollection = data.getSize() >= 16 && std::memcmp (data.getData(), "ttcf", 4) == 0;
    const std::size_t face = isCollection ? readBigEndian32 (data, 12) : 0;
    const std::size_t tables = readBigEndian32 (data, face + 4) >> 16;
    int renamed = 0;

    for (std::size_t i = 0; i < tables; ++i)
    {
        auto* tag = static_cast<char*> (data.getData()) + face + 12 + 16 * i;

        if (std::memcmp (tag, "cmap", 4) == 0 || std::memcmp (tag, "post", 4) == 0)
        {
            tag[0] = 'x';
            ++renamed;
        }
    }

    ASSERT_EQ (renamed, 2) << "the font has no 'cmap' and 'post' tables to rename";
}

// In place, so that the folder looks unchanged to fontconfig and its index stays in use.
void damage (const juce::File& file, FontDamage damage)
{
    const auto path = file.getFullPathName().toStdString();

    if (damage == FontDamage::cutShort)
    {
        std::filesystem::resize_file (path, 64 * 1024);
        return;
    }

    juce::MemoryBlock data;
    ASSERT_TRUE (file.loadFileAsData (data));

    if (damage == FontDamage::overwritten)
        data.fillWith (0);
    else
        loseCharacterMaps (data);

    std::fstream stream (path, std::ios::in | std::ios::out | std::ios::binary);
    stream.write (static_cast<const char*> (data.getData()), static_cast<std::streamsize> (data.getSize()));
    ASSERT_TRUE (stream.good());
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
