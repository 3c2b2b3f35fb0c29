// States handed to the built VST3 bundle the ways hosts hand them over. Whatever their bytes, the
// plug-in reads only those, comes back promptly and gives back the state of a fresh instance; the
// states it saves restore as they always did, their bypass included.

#include "CaseName.h"
#include "host/ComponentState.h"
#include "host/Vst3Host.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

namespace
{
// A state reaches the plug-in's component in a stream that tells its size or in one that does not,
// or inside a project through the host framework's own restore.
enum class Route { sizedStream, unsizedStream, projectRestore };

struct RouteCase
{
    std::string name;
    Route route;
};

void PrintTo (const RouteCase& routeCase, std::ostream* os) { *os << routeCase.name; }

void restore (juce::AudioPluginInstance& plugin, const std::string& state, Route route)
{
    if (route != Route::projectRestore)
    {
        setComponentState (plugin, state, route == Route::sizedStream ? StreamKind::sized : StreamKind::unsized);
        return;
    }

    juce::MemoryBlock project;
    plugin.getStateInformation (project);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (project.getData(), (int) project.getSize());
    ASSERT_NE (xml, nullptr);
    auto* component = xml->getChildByName ("IComponent");
    ASSERT_NE (component, nullptr);

    component->deleteAllTextElements();
    component->addTextElement (juce::MemoryBlock (state.data(), state.size()).toBase64Encoding());
    juce::AudioProcessor::copyXmlToBinary (*xml, project);
    plugin.setStateInformation (project.getData(), (int) project.getSize());
}

// A damaged state once held the host for over a minute; a second is a wide margin on a loaded machine.
void restorePromptly (juce::AudioPluginInstance& plugin, const std::string& state, Route route, const std::string& name)
{
    const auto started = std::chrono::steady_clock::now();
    restore (plugin, state, route);
    EXPECT_LT (std::chrono::steady_clock::now() - started, std::chrono::seconds (1)) << name;
}

// The whole preset file a host writes for the plug-in; some hosts hand such a file over as the state.
std::string presetFileOf (juce::AudioPluginInstance& plugin)
{
    struct PresetOf : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { preset = client.getPreset(); }
        juce::MemoryBlock preset;
    } visitor;

    plugin.getExtensions (visitor);
    return std::string (static_cast<const char*> (visitor.preset.getData()), visitor.preset.getSize());
}

std::string littleEndian (uint64_t value, size_t bytes)
{
    std::string result;

    for (size_t i = 0; i < bytes; ++i)
        result += (char) (value >> (8 * i));

    return result;
}

std::string bigEndian32 (uint32_t value)
{
    auto result = littleEndian (value, 4);
    std::reverse (result.begin(), result.end());
    return result;
}

std::string overwritten (std::string state, size_t offset, const std::string& bytes)
{
    return state.replace (offset, bytes.size(), bytes);
}

// The framework's private data closes every state: the tree that holds the bypass, its size in the 8
// bytes after it, then a 15-byte identifier.
const std::string privateDataIdentifier = "JUCEPrivateData";

size_t privateDataSizeOf (const std::string& state)
{
    return (size_t) juce::ByteOrder::littleEndianInt64 (state.data() + state.size() - privateDataIdentifier.size() - 8);
}

// A saved state with other private data, its chunk's and bank's sizes following.
std::string withPrivateData (const std::string& state, const std::string& privateData)
{
    const auto kept = state.size() - privateDataIdentifier.size() - 8 - privateDataSizeOf (state);
    auto result = state.substr (0, kept) + privateData + littleEndian (privateData.size(), 8) + privateDataIdentifier;
    const auto growth = (uint32_t) (result.size() - state.size());

    for (const size_t sizeAt : { size_t { 20 }, size_t { 172 } })
        result = overwritten (result, sizeAt, bigEndian32 (juce::ByteOrder::bigEndianInt (result.data() + sizeAt) + growth));

    return result;
}

// The framework's binary tree layout, to craft private data by hand.
namespace tree
{
// As the framework writes it: a byte with the number of little-endian bytes that follow.
std::string count (uint32_t value)
{
    std::string bytes;

    for (; value > 0; value >>= 8)
        bytes += (char) value;

    return (char) bytes.size() + bytes;
}

std::string text (const std::string& characters) { return characters + '\0'; }

const auto type = text (privateDataIdentifier);
std::string bypass (bool on) { return text ("Bypass") + count (1) + (char) (on ? 2 : 3); }

std::string repeated (const std::string& bytes, int times)
{
    std::string result;

    for (int i = 0; i < times; ++i)
        result += bytes;

    return result;
}
} // namespace tree

// Private data as a later framework may write it: the bypass among other properties of every kind,
// and children.
std::string privateDataHoldingMore (bool bypass)
{
    juce::ValueTree root (privateDataIdentifier.c_str());
    root.setProperty ("Version", 7, nullptr);
    root.setProperty ("Position", (juce::int64) 1 << 40, nullptr);
    root.setProperty ("Gain", 0.5, nullptr);
    root.setProperty ("Name", "Tarvix", nullptr);
    root.setProperty ("Data", juce::MemoryBlock ("\0\1\2", 3), nullptr);
    root.setProperty ("List", juce::Array<juce::var> { 1, "two", juce::Array<juce::var> { 3.0 } }, nullptr);
    root.setProperty ("Unset", juce::var::undefined(), nullptr);
    root.setProperty ("Empty", juce::var(), nullptr);
    root.setProperty ("Bypass", bypass, nullptr);

    juce::ValueTree child ("Child");
    child.setProperty ("Index", 1, nullptr);
    child.appendChild (juce::ValueTree ("Grandchild"), nullptr);
    root.appendChild (child, nullptr);
    root.appendChild (juce::ValueTree ("Sibling"), nullptr);

    juce::MemoryOutputStream stream;
    root.writeToStream (stream);
    return std::string (static_cast<const char*> (stream.getData()), stream.getDataSize());
}

std::string randomBytes (size_t count, unsigned seed)
{
    std::mt19937 generator (seed);
    std::string bytes (count, '\0');

    for (auto& byte : bytes)
        byte = (char) generator();

    return bytes;
}

struct DamagedState
{
    std::string name;
    std::string bytes;
};

// Damage to the plug-in's own state and preset file, crafted private data, and states of no layout at
// all. The container: "VstW", its header's size at 4, version, bypass; from 16 the bank header, the
// size of the rest of the bank at 20, its chunk's size at 172; from 176 the chunk, which ends with the
// framework's private data. A preset file keeps the offset of its list of chunks at 40; the list's
// first entry, 8 bytes in, names the component's chunk and gives its offset and size.
std::vector<DamagedState> damagedStates (const std::string& own, const std::string& preset)
{
    std::vector<DamagedState> states;
    const auto add = [&] (const std::string& name, const std::string& bytes) { states.push_back ({ name, bytes }); };

    for (size_t length = 0; length < own.size(); ++length)
        add ("cut to " + std::to_string (length) + " bytes", own.substr (0, length));

    for (size_t offset = 0; offset < own.size(); ++offset)
        for (int value = 0; value < 256; ++value)
            if ((char) value != own[offset])
                add ("byte " + std::to_string (offset) + " set to " + std::to_string (value),
                     overwritten (own, offset, std::string (1, (char) value)));

    for (size_t length = 0; length < preset.size(); ++length)
        add ("preset file cut to " + std::to_string (length) + " bytes", preset.substr (0, length));

    for (const uint32_t headerSize : { 161u, 1000u, 1u << 30, 0x7ffffff8u, 0x7fffffffu, 0x80000000u, 0xfffffff8u, 0xffffffffu,
                                       (uint32_t) own.size() - 8 - 160, (uint32_t) own.size() - 8 - 159, (uint32_t) own.size() - 8 + 1 })
        add ("header size " + std::to_string (headerSize), overwritten (own, 4, bigEndian32 (headerSize)));

    for (const uint32_t chunkSize : { (uint32_t) own.size() - 176 + 1, 0x7fffffffu, 0x80000000u, 0xffffffffu })
        add ("chunk size " + std::to_string (chunkSize), overwritten (own, 172, bigEndian32 (chunkSize)));

    const auto privateDataSizeAt = own.size() - privateDataIdentifier.size() - 8;
    const auto privateDataSize = (uint64_t) juce::ByteOrder::littleEndianInt64 (own.data() + privateDataSizeAt);
    const auto roomBeforeIt = (uint64_t) privateDataSizeAt - 176;

    for (const uint64_t size : { roomBeforeIt, roomBeforeIt + 1, (uint64_t) own.size(), uint64_t { 1 } << 31,
                                 (uint64_t { 1 } << 32) + privateDataSize, uint64_t { 1 } << 63, ~uint64_t { 0 } - 22, ~uint64_t { 0 } })
        add ("private data size " + std::to_string (size), overwritten (own, privateDataSizeAt, littleEndian (size, 8)));

    const auto componentEntryAt = (size_t) juce::ByteOrder::littleEndianInt (preset.data() + 40) + 8;

    for (const uint32_t listOffset : { (uint32_t) preset.size(), (uint32_t) preset.size() - 7, 0x7fffffffu, 0x80000000u, 0xffffffffu })
        add ("preset list offset " + std::to_string (listOffset), overwritten (preset, 40, littleEndian (listOffset, 4)));

    const struct { uint64_t offset, size; } presetChunks[] = {
        { preset.size(), 0 },
        { preset.size() - 4, 4 },
        { preset.size() - 11, 11 },
        { ~uint64_t { 0 } - 15, 32 },
        { 48, ~uint64_t { 0 } - 47 },
    };

    for (const auto& chunk : presetChunks)
        add ("preset chunk of " + std::to_string (chunk.size) + " bytes at " + std::to_string (chunk.offset),
             overwritten (preset, componentEntryAt + 4, littleEndian (chunk.offset, 8) + littleEndian (chunk.size, 8)));

    add ("private data alone", own.substr (176 + 67));

    // Each says "bypass on" where it can, so that reading it at all would show.
    using namespace tree;
    constexpr uint32_t huge = 0x7fffffff;
    const std::pair<std::string, std::string> craftedPrivateData[] = {
        { "property count 2^31-1", type + count (huge) + bypass (true) + count (0) },
        { "child count 2^31-1", type + count (1) + bypass (true) + count (huge) },
        { "array of 2^31-1 elements", type + count (2) + bypass (true) + text ("List") + count (6) + '\7' + count (huge) + count (0) },
        { "binary value of 2^31-1 bytes", type + count (2) + bypass (true) + text ("Data") + count (huge) + '\10' + count (0) },
        { "text value longer than the data", type + count (2) + bypass (true) + text ("Name") + count (100) + '\5' + text ("Tarvix") + count (0) },
        { "type without its terminator", privateDataIdentifier },
        { "name without its terminator", type + count (1) + "Bypass" },
        { "children nested 200000 deep",
          type + count (1) + bypass (true) + count (1) + repeated (text ("T") + count (0) + count (1), 200000) + text ("T") + count (0) + count (0) },
        { "arrays nested 200000 deep",
          type + count (2) + bypass (true) + text ("List") + repeated (count (1) + '\7' + count (1), 200000) + count (0) + count (0) },
        { "negative child count", type + count (1) + bypass (true) + "\x81\x01" },
        { "count five bytes wide", type + "\x05\x01\x00\x00\x00\x00" + bypass (true) + count (0) },
        { "a byte after the tree", type + count (1) + bypass (true) + count (0) + '\0' },
        { "over 64 KiB", type + count (2) + bypass (true) + text ("Data") + count (70001) + '\10' + std::string (70000, 'x') + count (0) },
    };

    for (const auto& [name, privateData] : craftedPrivateData)
        add ("private data: " + name, withPrivateData (own, privateData));

    for (const std::string magic : { "VstW", "CcnK", "VST3" })
    {
        add (magic + " alone", magic);
        add (magic + " and junk", magic + randomBytes (1000, (unsigned) states.size()));
    }

    add ("1 MiB at random", randomBytes (1 << 20, 1));
    return states;
}

class Vst3State : public testing::TestWithParam<RouteCase>
{
protected:
    void SetUp() override
    {
        plugin = host.load (48000.0, 256);
        ASSERT_NE (plugin, nullptr);
    }

    std::unique_ptr<juce::AudioPluginInstance> bypassedInstance()
    {
        auto instance = host.load (48000.0, 256);

        if (instance != nullptr)
            instance->getBypassParameter()->setValueNotifyingHost (1.0f);

        return instance;
    }

    Vst3Host host { TARVIX_VST3_BUNDLE };
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};
} // namespace

TEST_P (Vst3State, DamagedStatesChangeNothing)
{
    const auto fresh = componentStateOf (*plugin);
    ASSERT_EQ (fresh.substr (0, 4), "VstW");
    const auto bypassed = bypassedInstance();
    ASSERT_NE (bypassed, nullptr);
    const auto savedBypassed = componentStateOf (*bypassed);

    // One byte can turn the private data into a bypassed instance's: that is a saved state.
    const auto closingSize = privateDataSizeOf (savedBypassed) + 8 + privateDataIdentifier.size();
    const auto bypassedClosing = savedBypassed.substr (savedBypassed.size() - closingSize);
    ASSERT_NE (bypassedClosing, fresh.substr (fresh.size() - closingSize));

    for (const auto& damaged : damagedStates (fresh, presetFileOf (*plugin)))
    {
        restorePromptly (*plugin, damaged.bytes, GetParam().route, damaged.name);

        const auto savesBypass = damaged.bytes.size() >= closingSize
                              && damaged.bytes.compare (damaged.bytes.size() - closingSize, closingSize, bypassedClosing) == 0;
        // Compared as a whole: a mismatch would print binary.
        EXPECT_TRUE (componentStateOf (*plugin) == (savesBypass ? savedBypassed : fresh)) << damaged.name;

        if (savesBypass)
            restore (*plugin, fresh, GetParam().route);
    }
}

TEST_P (Vst3State, SavedStatesRestoreTheirBypass)
{
    const auto fresh = componentStateOf (*plugin);
    const auto source = bypassedInstance();
    ASSERT_NE (source, nullptr);
    const auto saved = componentStateOf (*source);
    ASSERT_EQ (juce::ByteOrder::bigEndianInt (saved.data() + 12), 1u);

    // As saved, its bank without the header before it, its chunk alone, inside a whole preset file,
    // and with private data that holds more than the bypass.
    const DamagedState forms[] = {
        { "as saved", saved },
        { "bank", saved.substr (16) },
        { "chunk", saved.substr (176) },
        { "preset file", presetFileOf (*source) },
        { "private data holding more", withPrivateData (saved, privateDataHoldingMore (true)) },
    };

    for (const auto& form : forms)
    {
        restore (*plugin, fresh, GetParam().route);
        EXPECT_TRUE (componentStateOf (*plugin) == fresh) << form.name;

        restore (*plugin, form.bytes, GetParam().route);
        EXPECT_TRUE (componentStateOf (*plugin) == saved) << form.name;
    }

    restore (*plugin, withPrivateData (fresh, privateDataHoldingMore (false)), GetParam().route);
    EXPECT_TRUE (componentStateOf (*plugin) == fresh) << "private data holding more, bypass off";
}

INSTANTIATE_TEST_SUITE_P (Routes, Vst3State,
                          testing::Values (RouteCase { "SizedStream", Route::sizedStream },
                                           RouteCase { "UnsizedStream", Route::unsizedStream },
                                           RouteCase { "ProjectRestore", Route::projectRestore }),
                          CaseName());
