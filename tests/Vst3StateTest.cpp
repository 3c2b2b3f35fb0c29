// States handed to the built VST3 bundle the ways hosts hand them over. Whatever their bytes, the
// plug-in reads only those and gives back the state of a fresh instance; the states it saves restore
// as they always did, their bypass included.

#include "CaseName.h"
#include "host/ComponentState.h"
#include "host/Vst3Host.h"

#include <gtest/gtest.h>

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

// Damage to the plug-in's own state and preset file, and states of no layout at all. The container:
// "VstW", its header's size at 4, version, bypass; from 16 the bank header, its chunk's size at 172;
// from 176 the chunk, which ends with the framework's private data, its size in the 8 bytes before
// the closing 15-byte identifier. A preset file keeps the offset of its list of chunks at 40; the
// list's first entry, 8 bytes in, names the component's chunk and gives its offset and size.
std::vector<DamagedState> damagedStates (const std::string& own, const std::string& preset)
{
    std::vector<DamagedState> states;
    const auto add = [&] (const std::string& name, const std::string& bytes) { states.push_back ({ name, bytes }); };

    for (size_t length = 0; length < own.size(); ++length)
        add ("cut to " + std::to_string (length) + " bytes", own.substr (0, length));

    for (size_t offset = 0; offset < own.size(); ++offset)
        add ("byte " + std::to_string (offset) + " inverted", overwritten (own, offset, std::string (1, (char) ~own[offset])));

    for (size_t length = 0; length < preset.size(); ++length)
        add ("preset file cut to " + std::to_string (length) + " bytes", preset.substr (0, length));

    for (const uint32_t headerSize : { 161u, 1000u, 1u << 30, 0x7ffffff8u, 0x7fffffffu, 0x80000000u, 0xfffffff8u, 0xffffffffu,
                                       (uint32_t) own.size() - 8 - 160, (uint32_t) own.size() - 8 - 159, (uint32_t) own.size() - 8 + 1 })
        add ("header size " + std::to_string (headerSize), overwritten (own, 4, bigEndian32 (headerSize)));

    for (const uint32_t chunkSize : { (uint32_t) own.size() - 176 + 1, 0x7fffffffu, 0x80000000u, 0xffffffffu })
        add ("chunk size " + std::to_string (chunkSize), overwritten (own, 172, bigEndian32 (chunkSize)));

    const auto privateDataSizeAt = own.size() - 15 - 8;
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

    for (const auto& damaged : damagedStates (fresh, presetFileOf (*plugin)))
    {
        restore (*plugin, damaged.bytes, GetParam().route);
        // Compared as a whole: a mismatch would print binary.
        EXPECT_TRUE (componentStateOf (*plugin) == fresh) << damaged.name;
    }
}

TEST_P (Vst3State, SavedStatesRestoreTheirBypass)
{
    const auto fresh = componentStateOf (*plugin);
    const auto source = bypassedInstance();
    ASSERT_NE (source, nullptr);
    const auto saved = componentStateOf (*source);
    ASSERT_EQ (juce::ByteOrder::bigEndianInt (saved.data() + 12), 1u);

    // As saved, its bank without the header before it, its chunk alone, and inside a whole preset file.
    const DamagedState forms[] = {
        { "as saved", saved },
        { "bank", saved.substr (16) },
        { "chunk", saved.substr (176) },
        { "preset file", presetFileOf (*source) },
    };

    for (const auto& form : forms)
    {
        restore (*plugin, fresh, GetParam().route);
        EXPECT_TRUE (componentStateOf (*plugin) == fresh) << form.name;

        restore (*plugin, form.bytes, GetParam().route);
        EXPECT_TRUE (componentStateOf (*plugin) == saved) << form.name;
    }
}

INSTANTIATE_TEST_SUITE_P (Routes, Vst3State,
                          testing::Values (RouteCase { "SizedStream", Route::sizedStream },
                                           RouteCase { "UnsizedStream", Route::unsizedStream },
                                           RouteCase { "ProjectRestore", Route::projectRestore }),
                          CaseName());
