// The Windows version resource and manifest: on Windows as the system reads them from each built
// binary, elsewhere as MinGW's resource compiler compiles the resource script.

#include "CaseName.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#ifdef _WIN32
 #include <windows.h>
#else
 #include <cstdlib>
 #include <filesystem>
 #include <fstream>
 #include <iterator>

 #include <unistd.h>
#endif

namespace
{
using Bytes = std::vector<uint8_t>;

// Little-endian reads: the bytes 0x34, 0x12 at `offset` give 0x1234. Using `at` throws
// std::out_of_range instead of reading past the buffer.
uint16_t word (const Bytes& bytes, size_t offset) { return (uint16_t) (bytes.at (offset) | bytes.at (offset + 1) << 8); }
uint32_t dword (const Bytes& bytes, size_t offset) { return (uint32_t) word (bytes, offset) | (uint32_t) word (bytes, offset + 2) << 16; }
// Rounds up to the next multiple of 4: 5 becomes 8, and 8 stays 8. Both formats read here pad
// their entries and nodes to 4-byte boundaries.
size_t alignedTo4 (size_t offset) { return (offset + 3) & ~(size_t) 3; }

// A UTF-16 text that ends with a zero; the ASCII texts here narrow losslessly.
std::string text (const Bytes& bytes, size_t& offset)
{
    std::string result;

    // Afterwards `offset` is just past the zero terminator: "AB" read from offset 10 leaves it at
    // 16. Running off the end with no terminator throws.
    for (auto unit = word (bytes, offset); unit != 0; unit = word (bytes, offset))
    {
        result += (char) unit;
        offset += 2;
    }

    offset += 2;
    return result;
}

struct Resource
{
    // `type` and `name` are numeric ids, and `language` is the language id; `data` holds a copy of
    // the resource's bytes.
    uint16_t type = 0, name = 0, language = 0;
    Bytes data;
};

// Where the resources come from: a built binary, or the resource script.
struct ResourceSource
{
    std::string name, path;
};

#ifdef _WIN32
// A resource type or name that is a number, as every one here is; 0 for a text.
uint16_t numberOf (LPCWSTR typeOrName)
{
    // IS_INTRESOURCE holds when the pointer's upper bits are zero, meaning the value is an integer
    // id and not a pointer to a string.
    return IS_INTRESOURCE (typeOrName) ? (uint16_t) reinterpret_cast<uintptr_t> (typeOrName) : 0;
}

// Every resource of a binary in every language, through the system's resource functions, as a host
// reads them.
struct ResourceReader
{
    // The callbacks nest, going from types to names to languages. Each one passes the reader's
    // address on through the LONG_PTR argument so that onLanguage can append to it.
    static BOOL CALLBACK onType (HMODULE module, LPWSTR type, LONG_PTR reader)
    {
        return EnumResourceNamesW (module, type, onName, reader);
    }

    static BOOL CALLBACK onName (HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR reader)
    {
        return EnumResourceLanguagesW (module, type, name, onLanguage, reader);
    }

    static BOOL CALLBACK onLanguage (HMODULE module, LPCWSTR type, LPCWSTR name, WORD language, LONG_PTR reader)
    {
        // LockResource gives a pointer into the loaded module, which is only valid until
        // FreeLibrary. That is why the bytes are copied into `data`.
        auto* found = FindResourceExW (module, type, name, language);
        const auto* data = static_cast<const uint8_t*> (LockResource (LoadResource (module, found)));

        Resource resource;
        resource.type = numberOf (type);
        resource.name = numberOf (name);
        resource.language = language;
        resource.data.assign (data, data + SizeofResource (module, found));
        reinterpret_cast<ResourceReader*> (reader)->resources.push_back (resource);
        return TRUE;
    }

    std::vector<Resource> resources;
};

std::vector<Resource> readResources (const std::string& binary)
{
    // Loading as a data file and image resource maps the resources without running any of the
    // binary's code. On failure the empty list makes SetUp's assertion fail and name the path.
    auto* module = LoadLibraryExA (binary.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);

    if (module == nullptr)
        return {};

    ResourceReader reader;
    EnumResourceTypesW (module, ResourceReader::onType, reinterpret_cast<LONG_PTR> (&reader));
    // Every resource's bytes have already been copied, so the module can be unloaded before
    // returning.
    FreeLibrary (module);
    return reader.resources;
}

// On Windows each case runs once for every built binary.
const ResourceSource sources[] = {
    { "Vst2Library", TARVIX_VST2_PLUGIN },
    { "Vst3Module", TARVIX_VST3_MODULE },
};
#else
// The entries of a 32-bit .res file; every entry here is named by a number.
std::vector<Resource> readResourceFile (const Bytes& file)
{
    std::vector<Resource> resources;

    // Each entry header takes at least 32 bytes, and the loop stops when fewer remain.
    for (size_t offset = 0; offset + 32 <= file.size();)
    {
        const auto dataSize = dword (file, offset);
        const auto headerSize = dword (file, offset + 4);
        Resource resource;
        // The type and the name are each written as 0xFFFF followed by the number, which puts the
        // numbers at 10 and 14. The language comes after the data version (4 bytes) and the memory
        // flags (2 bytes), at 22.
        resource.type = word (file, offset + 10);
        resource.name = word (file, offset + 14);
        resource.language = word (file, offset + 22);
        resource.data.assign (file.begin() + (long) (offset + headerSize), file.begin() + (long) (offset + headerSize + dataSize));

        // Entries with no data are dropped, such as the empty entry that a 32-bit .res file begins
        // with.
        if (dataSize > 0)
            resources.push_back (resource);

        // The next entry starts after this entry's header and data, rounded up to 4.
        offset = alignedTo4 (offset + headerSize + dataSize);
    }

    return resources;
}

// The resource script compiled with MinGW's resource compiler into a .res file, read back.
std::vector<Resource> readResources (const std::string& script)
{
    // The process id in the file name keeps test processes running at the same time from sharing
    // one file.
    const auto compiled = std::filesystem::temp_directory_path() / ("tarvix-" + std::to_string (getpid()) + ".res");
    // MinGW's own C compiler need not be installed; the system's preprocessor reads the script alike.
    const auto command = "x86_64-w64-mingw32-windres --preprocessor=cpp -O res -i '" + script + "' -o '" + compiled.string() + "'";

    // A failed compile yields no resources, so SetUp fails.
    if (std::system (command.c_str()) != 0)
        return {};

    std::ifstream stream (compiled, std::ios::binary);
    const Bytes file ((std::istreambuf_iterator<char> (stream)), std::istreambuf_iterator<char>());
    std::filesystem::remove (compiled);
    return readResourceFile (file);
}

const ResourceSource sources[] = { { "ResourceScript", TARVIX_RESOURCE_SCRIPT } };
#endif

// One node of a version resource: a key, a binary or text value, and child nodes.
struct VersionNode
{
    std::string key;
    Bytes value;
    std::string textValue;
    std::vector<VersionNode> children;

    const VersionNode* child (const std::string& childKey) const
    {
        for (const auto& node : children)
            if (node.key == childKey)
                return &node;

        return nullptr;
    }
};

VersionNode readVersionNode (const Bytes& bytes, size_t start)
{
    VersionNode node;
    // The three header words are the node's total length, its value's length, and a type word
    // where 1 marks a text value. `end` bounds where the children can sit.
    const auto end = start + word (bytes, start);
    const auto valueLength = word (bytes, start + 2);
    const bool isText = word (bytes, start + 4) == 1;

    // The key starts after the three words and is padded to 4. For the root, the 15-character key
    // plus its terminator takes 32 bytes: 6 + 32 = 38, which rounds up to 40.
    auto offset = start + 6;
    node.key = text (bytes, offset);
    offset = alignedTo4 (offset);

    // A text value's length counts UTF-16 units, so the offset moves by twice that. A separate
    // offset is used for reading so that the step follows the declared length, not where the
    // terminator falls.
    if (isText && valueLength > 0)
    {
        auto textOffset = offset;
        node.textValue = text (bytes, textOffset);
        offset += valueLength * 2u;
    }
    else
    {
        // A binary value's length is in bytes. For example, the root's 52-byte value takes the
        // offset from 40 to 92.
        node.value.assign (bytes.begin() + (long) offset, bytes.begin() + (long) (offset + valueLength));
        offset += valueLength;
    }

    // Each child starts on a 4-byte boundary and is skipped by its own length word, until `end` is
    // reached.
    for (offset = alignedTo4 (offset); offset < end; offset = alignedTo4 (offset + word (bytes, offset)))
        node.children.push_back (readVersionNode (bytes, offset));

    return node;
}

class WindowsResources : public testing::TestWithParam<ResourceSource>
{
protected:
    void SetUp() override
    {
        // Resources are read again for each case from that case's source. The ASSERT stops the
        // case early if none were read.
        resources = readResources (GetParam().path);
        ASSERT_FALSE (resources.empty()) << "no resources read from " << GetParam().path;
    }

    // Matches on type and name only and returns the first hit, whatever its language.
    const Resource* find (uint16_t type, uint16_t name) const
    {
        for (const auto& resource : resources)
            if (resource.type == type && resource.name == name)
                return &resource;

        return nullptr;
    }

    std::vector<Resource> resources;
};

// 16 and 24 are Windows' numeric resource types for version information and manifests.
constexpr uint16_t versionType = 16, manifestType = 24, englishUnitedStates = 1033;
} // namespace

TEST_P (WindowsResources, HoldExactlyTheVersionAndTheManifest)
{
    // Any resource beyond the two expected ones fails this count.
    ASSERT_EQ (resources.size(), 2u);

    for (const auto* resource : { find (versionType, 1), find (manifestType, 2) })
    {
        ASSERT_NE (resource, nullptr);
        EXPECT_EQ (resource->language, englishUnitedStates);
    }
}

TEST_P (WindowsResources, FixedVersionPartNamesTheFileVersionOnly)
{
    const auto* resource = find (versionType, 1);
    ASSERT_NE (resource, nullptr);
    const auto root = readVersionNode (resource->data, 0);
    ASSERT_EQ (root.key, "VS_VERSION_INFO");
    // The fixed part is 52 bytes, 13 dwords, and field i sits at byte 4i. Fields 1, 11 and 12 are
    // not checked.
    ASSERT_EQ (root.value.size(), 52u);

    const auto field = [&] (int index) { return dword (root.value, (size_t) index * 4); };
    EXPECT_EQ (field (0), 0xFEEF04BDu);
    // Each file version dword holds two 16-bit parts, high then low: 0x00010000 is 1 and 0.
    EXPECT_EQ (field (2), 0x00010000u) << "file version 1.0";
    EXPECT_EQ (field (3), 0x00020000u) << "file version 2.0";
    EXPECT_EQ (field (4), 0u) << "product version";
    EXPECT_EQ (field (5), 0u) << "product version";

    for (int index = 6; index <= 10; ++index)
        EXPECT_EQ (field (index), 0u) << "flags mask, flags, OS, type, subtype: field " << index;
}

TEST_P (WindowsResources, StringTableAndTranslationReadBack)
{
    const auto* resource = find (versionType, 1);
    ASSERT_NE (resource, nullptr);
    const auto root = readVersionNode (resource->data, 0);

    const auto* stringInfo = root.child ("StringFileInfo");
    ASSERT_NE (stringInfo, nullptr);
    ASSERT_EQ (stringInfo->children.size(), 1u);
    const auto& table = stringInfo->children.front();
    EXPECT_EQ (table.key, "040904E4");

    const std::pair<std::string, std::string> entries[] = {
        { "CompanyName", "VARNO-AUDIO" },   { "LegalCopyright", "" },     { "FileDescription", "Tarvix" },
        { "FileVersion", "1.0.2" },         { "ProductName", "Tarvix" },  { "ProductVersion", "1.0.2" },
    };

    // Entries are compared by position, so their order in the table matters as well as their keys.
    ASSERT_EQ (table.children.size(), std::size (entries));

    for (size_t i = 0; i < std::size (entries); ++i)
    {
        EXPECT_EQ (table.children[i].key, entries[i].first);

        if (entries[i].first == "LegalCopyright")
            EXPECT_NE (table.children[i].textValue.find ("VARNO-AUDIO"), std::string::npos);
        else
            EXPECT_EQ (table.children[i].textValue, entries[i].second);
    }

    const auto* varInfo = root.child ("VarFileInfo");
    ASSERT_NE (varInfo, nullptr);
    const auto* translation = varInfo->child ("Translation");
    ASSERT_NE (translation, nullptr);
    // The Translation value is one pair of words, a language and a code page.
    ASSERT_EQ (translation->value.size(), 4u);
    EXPECT_EQ (word (translation->value, 0), 0x0409);
    EXPECT_EQ (word (translation->value, 2), 1252);
}

TEST_P (WindowsResources, ManifestRunsAsInvokerWithoutUiAccess)
{
    const auto* resource = find (manifestType, 2);
    ASSERT_NE (resource, nullptr);
    const std::string manifest (resource->data.begin(), resource->data.end());

    // The manifest bytes are searched as they are, so the quoting, spacing and self-closing form
    // must match exactly.
    EXPECT_NE (manifest.find ("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"), std::string::npos) << manifest;
}

// Cases are made from `sources`, so which cases exist depends on the platform.
INSTANTIATE_TEST_SUITE_P (Sources, WindowsResources, testing::ValuesIn (sources), CaseName());
