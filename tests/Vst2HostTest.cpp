// The built VST 2.4 library, loaded and driven by a minimal host of our own.

#include "host/ExpectedIdentity.h"
#include "host/TestSignal.h"
#include "host/Vst2Host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{
const std::string pluginPath = TARVIX_VST2_PLUGIN;
constexpr int blockSize = 256;

// The number that hosts send to bypass an effect, written out here: a wrong number in the interface
// headers, which both the plug-in and this host read, must not go unnoticed.
constexpr int setBypassOpcode = 44;

std::string chunk (Vst2Host& host, int programOnly)
{
    void* data = nullptr;
    const auto size = host.dispatch (effGetChunk, programOnly, 0, &data);
    return data != nullptr && size > 0 ? std::string (static_cast<const char*> (data), (size_t) size) : std::string();
}

// Runs a few blocks of noise on all four inputs and expects the main input back, bit for bit.
template <typename Sample>
void expectMainInputPassesThrough (Vst2Host& host, bool playing)
{
    for (int block = 0; block < 4; ++block)
    {
        host.setTransport (playing, block * blockSize);
        auto inputs = noiseChannels<Sample> (4, blockSize, (unsigned) block);
        std::vector<std::vector<Sample>> outputs (2, std::vector<Sample> (blockSize, Sample (7)));

        host.process (inputs, outputs);

        EXPECT_EQ (outputs[0], inputs[0]);
        EXPECT_EQ (outputs[1], inputs[1]);
    }
}
} // namespace

TEST (Vst2Plugin, EffectRecordCarriesTheIdentity)
{
    Vst2Host host (pluginPath);
    ASSERT_TRUE (host.loaded());
    ASSERT_NE (host.effect(), nullptr);
    const auto& effect = *host.effect();

    EXPECT_EQ (effect.magic, kEffectMagic);
    EXPECT_EQ (effect.uniqueID, expected::pluginCode);
    EXPECT_EQ (effect.version, expected::versionCode);
    EXPECT_EQ (effect.numPrograms, 1);
    EXPECT_EQ (effect.numParams, 0);
    // The side-chain counts even though this host never feeds it anything special.
    EXPECT_EQ (effect.numInputs, 4);
    EXPECT_EQ (effect.numOutputs, 2);
    EXPECT_EQ (effect.initialDelay, 0);
    EXPECT_EQ (effect.flags, 0x1231);
    EXPECT_NE (effect.processReplacing, nullptr);
    EXPECT_NE (effect.processDoubleReplacing, nullptr);
}

TEST (Vst2Plugin, DispatcherAnswersTheIdentity)
{
    Vst2Host host (pluginPath);
    ASSERT_NE (host.effect(), nullptr);

    EXPECT_EQ (host.text (effGetEffectName), expected::name);
    EXPECT_EQ (host.text (effGetVendorString), expected::vendor);
    EXPECT_EQ (host.text (effGetProductString), expected::name);
    EXPECT_EQ (host.dispatch (effGetVendorVersion), expected::versionCode);
    EXPECT_EQ (host.dispatch (effGetPlugCategory), kPlugCategEffect);
    EXPECT_EQ (host.dispatch (effGetVstVersion), 2400);
    EXPECT_EQ (host.text (effGetProgramName), "");
    EXPECT_EQ (host.dispatch (effGetProgram), 0);
}

TEST (Vst2Plugin, CapabilitiesRefuseMidi)
{
    Vst2Host host (pluginPath);
    ASSERT_NE (host.effect(), nullptr);

    for (const auto* capability : { "receiveVstEvents", "receiveVstMidiEvent", "receiveVstMidiEvents",
                                    "sendVstEvents", "sendVstMidiEvent", "sendVstMidiEvents" })
        EXPECT_EQ (host.canDo (capability), -1) << capability;

    EXPECT_EQ (host.canDo ("MPE"), 0);
}

TEST (Vst2Plugin, HostReportingVersionZeroGetsNoEffect)
{
    Vst2Host host (pluginPath, 0);
    ASSERT_TRUE (host.loaded());
    EXPECT_EQ (host.effect(), nullptr);
}

TEST (Vst2Plugin, AcceptsDoublePrecisionWhileSuspended)
{
    Vst2Host host (pluginPath);
    ASSERT_NE (host.effect(), nullptr);

    EXPECT_EQ (host.dispatch (effSetProcessPrecision, 0, kVstProcessPrecision64), 1);
}

TEST (Vst2Plugin, PassesTheMainInputThroughWhileIdle)
{
    for (const bool doublePrecision : { false, true })
    {
        for (const bool playing : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "double " << doublePrecision << ", playing " << playing);
            Vst2Host host (pluginPath);
            ASSERT_NE (host.effect(), nullptr);
            host.start (48000.0, blockSize, doublePrecision);

            if (doublePrecision)
                expectMainInputPassesThrough<double> (host, playing);
            else
                expectMainInputPassesThrough<float> (host, playing);

            // The wrapper asked this host for its transport while processing.
            EXPECT_GT (host.timeQueries(), 0);
        }
    }
}

TEST (Vst2Plugin, TakesTheHostsBypassAndPassesTheMainInputThrough)
{
    Vst2Host host (pluginPath);
    ASSERT_NE (host.effect(), nullptr);
    ASSERT_EQ (host.canDo ("bypass"), 1);
    host.start (48000.0, blockSize, false);

    for (const int bypassed : { 1, 0 })
    {
        SCOPED_TRACE (testing::Message() << "bypassed " << bypassed);
        EXPECT_EQ (host.dispatch (setBypassOpcode, 0, bypassed), 1);
        expectMainInputPassesThrough<float> (host, true);
    }
}

TEST (Vst2Plugin, ChunksHoldTheStateBlock)
{
    Vst2Host host (pluginPath);
    ASSERT_NE (host.effect(), nullptr);

    EXPECT_EQ (chunk (host, 0), expected::stateBlock());
    EXPECT_EQ (chunk (host, 1), expected::stateBlock());
}

TEST (Vst2Plugin, ForeignChunksChangeNothing)
{
    Vst2Host host (pluginPath);
    ASSERT_NE (host.effect(), nullptr);
    host.start (48000.0, blockSize, false);

    const auto own = expected::stateBlock();
    std::string garbage (1000, '\0');

    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = (char) (i * 37 + 11);

    const std::string chunks[] = { own, garbage, own.substr (0, 30), own.substr (0, 8), std::string ("VC2!\0\0\0\0", 8), "" };

    for (const auto& foreign : chunks)
    {
        for (const int programOnly : { 0, 1 })
        {
            std::string copy = foreign;
            host.dispatch (effSetChunk, programOnly, (VstIntPtr) copy.size(), copy.empty() ? nullptr : copy.data());

            EXPECT_EQ (chunk (host, 0), own);
            expectMainInputPassesThrough<float> (host, false);
        }
    }
}

TEST (Vst2Plugin, LoadsProcessesAndUnloadsRepeatedly)
{
    for (int round = 0; round < 8; ++round)
    {
        Vst2Host host (pluginPath);
        ASSERT_NE (host.effect(), nullptr);
        host.start (44100.0 + round * 1000.0, blockSize, round % 2 == 1);

        if (round % 2 == 1)
            expectMainInputPassesThrough<double> (host, round % 4 == 1);
        else
            expectMainInputPassesThrough<float> (host, round % 4 == 0);
    }
}

#ifdef __linux__
// The host itself, checked against a VST 2.4 plug-in that another maker built on other headers.
TEST (Vst2TestHost, ReadsAnotherMakersEffectSanely)
{
    Vst2Host host ("/usr/lib/lxvst/DragonflyRoomReverb-vst.so");
    ASSERT_TRUE (host.loaded());
    ASSERT_NE (host.effect(), nullptr);
    const auto& effect = *host.effect();

    EXPECT_EQ (effect.magic, kEffectMagic);
    EXPECT_EQ (effect.numInputs, 2);
    EXPECT_EQ (effect.numOutputs, 2);
    EXPECT_NE (effect.uniqueID, 0);
    EXPECT_NE (effect.flags & effFlagsCanReplacing, 0);
    EXPECT_EQ (host.text (effGetEffectName), "Dragonfly Room Reverb");
    EXPECT_EQ (host.text (effGetVendorString), "Michael Willis");
    EXPECT_EQ (host.dispatch (effGetVstVersion), 2400);

    host.start (48000.0, 256, false);
    host.setTransport (true, 0.0);
    auto inputs = noiseChannels<float> (2, 256, 1);
    std::vector<std::vector<float>> outputs (2, std::vector<float> (256));
    host.process (inputs, outputs);

    for (const auto& channel : outputs)
        for (const auto sample : channel)
            ASSERT_TRUE (std::isfinite (sample));
}
#endif
