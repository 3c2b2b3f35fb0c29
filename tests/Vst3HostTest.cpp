// The built VST3 bundle, loaded and driven by the framework's own VST3 hosting.

#include "host/ComponentState.h"
#include "host/ExpectedIdentity.h"
#include "host/TestSignal.h"
#include "host/Vst3Host.h"

#include <gtest/gtest.h>

namespace
{
// Every load and prepare here uses this rate and block size, except the repeated loads, which vary
// the rate.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;

class Vst3Plugin : public testing::Test
{
protected:
    // Each test starts from a freshly loaded instance with the fixture's play head attached, so
    // process calls read the transport the test sets.
    void SetUp() override
    {
        plugin = host.load (sampleRate, blockSize);
        ASSERT_NE (plugin, nullptr);
        plugin->setPlayHead (&playHead);
    }

    // Releases first, so the precision change is followed by a fresh prepareToPlay at the
    // fixture's rate and block size.
    void prepare (juce::AudioProcessor::ProcessingPrecision precision)
    {
        plugin->releaseResources();
        plugin->setProcessingPrecision (precision);
        plugin->prepareToPlay (sampleRate, blockSize);
    }

    // Runs a few blocks of noise on every input channel and expects the main input back, bit for bit.
    template <typename Sample>
    void expectMainInputPassesThrough (bool playing)
    {
        const auto mainChannels = plugin->getMainBusNumInputChannels();
        // The buffer is as wide as the wider side so every input channel gets noise and every
        // output has room. With the default stereo buses that is max(4, 2) = 4 channels.
        const auto channels = juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());

        for (int block = 0; block < 4; ++block)
        {
            playHead.playing = playing;
            // The transport advances one block per call, so block 3 starts at 768 samples.
            playHead.timeInSamples = block * blockSize;
            const auto noise = noiseChannels<Sample> (channels, blockSize, (unsigned) block);
            juce::AudioBuffer<Sample> buffer (channels, blockSize);

            for (int channel = 0; channel < channels; ++channel)
                buffer.copyFrom (channel, 0, noise[(size_t) channel].data(), blockSize);

            juce::MidiBuffer midi;
            plugin->processBlock (buffer, midi);

            // Only the main input's channels must come back unchanged; sidechain channels after
            // them are not checked. memcmp compares bits, so even a one-step rounding change
            // fails.
            for (int channel = 0; channel < mainChannels; ++channel)
                EXPECT_EQ (0, std::memcmp (buffer.getReadPointer (channel), noise[(size_t) channel].data(), sizeof (Sample) * blockSize))
                    << "channel " << channel << ", block " << block;
        }
    }

    Vst3Host host { TARVIX_VST3_BUNDLE };
    HostPlayHead playHead;
    // Declared last so it is destroyed first, while the play head and the host it came from still
    // exist.
    std::unique_ptr<juce::AudioPluginInstance> plugin;
};

// Reads a big-endian 32-bit word. Precondition: offset + 4 is at most bytes.size().
uint32_t bigEndianWord (const std::string& bytes, size_t offset)
{
    return juce::ByteOrder::bigEndianInt (bytes.data() + offset);
}
} // namespace

TEST_F (Vst3Plugin, DescriptionCarriesTheIdentity)
{
    const auto descriptions = host.describe();
    ASSERT_EQ (descriptions.size(), 1);
    const auto& description = *descriptions.getFirst();

    EXPECT_EQ (description.name.toStdString(), expected::name);
    EXPECT_EQ (description.manufacturerName.toStdString(), expected::vendor);
    EXPECT_EQ (description.version.toStdString(), expected::version);
    EXPECT_EQ (description.category, "Fx");
    EXPECT_EQ (description.pluginFormatName, "VST3");
    EXPECT_FALSE (description.isInstrument);
    // Four inputs are the stereo main input plus the stereo sidechain; two outputs are the stereo
    // output bus.
    EXPECT_EQ (description.numInputChannels, 4);
    EXPECT_EQ (description.numOutputChannels, 2);
}

TEST_F (Vst3Plugin, OffersItsBusesAndOnlyMatchingMonoOrStereoLayouts)
{
    ASSERT_EQ (plugin->getBusCount (true), 2);
    ASSERT_EQ (plugin->getBusCount (false), 1);
    EXPECT_EQ (plugin->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (plugin->getBus (true, 1)->getName(), "Sidechain");
    EXPECT_EQ (plugin->getBus (false, 0)->getName(), "Output");

    for (const auto* bus : { plugin->getBus (true, 0), plugin->getBus (true, 1), plugin->getBus (false, 0) })
        EXPECT_EQ (bus->getCurrentLayout(), juce::AudioChannelSet::stereo()) << bus->getName();

    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    const auto surround = juce::AudioChannelSet::create5point1();

    // Accepted only when the main input and output match and are mono or stereo, with a mono or
    // stereo sidechain.
    const struct { juce::AudioChannelSet in, sidechain, out; bool accepted; } cases[] = {
        { mono, stereo, mono, true },
        { stereo, stereo, stereo, true },
        { stereo, mono, stereo, true },
        { mono, stereo, stereo, false },
        { stereo, stereo, mono, false },
        { surround, stereo, surround, false },
    };

    for (const auto& row : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses = { row.in, row.sidechain };
        layout.outputBuses = { row.out };

        EXPECT_EQ (plugin->checkBusesLayoutSupported (layout), row.accepted)
            << row.in.getDescription() << " / " << row.sidechain.getDescription() << " -> " << row.out.getDescription();
    }
}

TEST_F (Vst3Plugin, PassesTheMainInputThroughWhileIdle)
{
    ASSERT_TRUE (plugin->supportsDoublePrecisionProcessing());

    for (const auto precision : { juce::AudioProcessor::singlePrecision, juce::AudioProcessor::doublePrecision })
    {
        for (const bool playing : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "double " << (precision == juce::AudioProcessor::doublePrecision) << ", playing " << playing);
            prepare (precision);
            // Reset so the count covers only this pass's four blocks.
            playHead.queries = 0;

            if (precision == juce::AudioProcessor::doublePrecision)
                expectMainInputPassesThrough<double> (playing);
            else
                expectMainInputPassesThrough<float> (playing);

            // The host's transport went into every process call.
            EXPECT_GE (playHead.queries, 4);
        }
    }
}

TEST_F (Vst3Plugin, PassesMonoThroughInTheMonoLayout)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses = { juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono() };
    layout.outputBuses = { juce::AudioChannelSet::mono() };
    ASSERT_TRUE (plugin->setBusesLayout (layout));

    prepare (juce::AudioProcessor::singlePrecision);
    ASSERT_EQ (plugin->getMainBusNumInputChannels(), 1);
    expectMainInputPassesThrough<float> (true);
}

TEST_F (Vst3Plugin, BypassPassesTheMainInputThroughAndIsStored)
{
    auto* bypass = plugin->getBypassParameter();
    ASSERT_NE (bypass, nullptr);
    prepare (juce::AudioProcessor::singlePrecision);

    bypass->setValueNotifyingHost (1.0f);
    expectMainInputPassesThrough<float> (true);

    // Word 12 of the saved state is the framework header's bypass field, which now holds 1.
    EXPECT_EQ (bigEndianWord (componentStateOf (*plugin), 12), 1u);
}

TEST_F (Vst3Plugin, StateIsTheBlockInsideTheVst2CompatibleContainer)
{
    const auto state = componentStateOf (*plugin);
    const auto block = expected::stateBlock();
    // The state must be larger than the 16-byte header, the 160-byte bank header and the block,
    // since the chunk also carries the framework's trailer.
    ASSERT_GT (state.size(), 16 + 160 + block.size());
    const auto chunkSize = state.size() - 16 - 160;

    // The framework's header: magic, header size, version, bypass.
    EXPECT_EQ (state.substr (0, 4), "VstW");
    EXPECT_EQ (bigEndianWord (state, 4), 8u);
    EXPECT_EQ (bigEndianWord (state, 8), 1u);
    EXPECT_EQ (bigEndianWord (state, 12), 0u);

    // The bank chunk header, 160 bytes, reserved fields zero.
    const auto bank = state.substr (16, 160);
    EXPECT_EQ (bank.substr (0, 4), "CcnK");
    // The bank's size counts everything after its 8-byte magic and size words. For example, a
    // 300-byte chunk gives 152 + 300 = 452.
    EXPECT_EQ (bigEndianWord (bank, 4), 160 - 8 + chunkSize);
    EXPECT_EQ (bank.substr (8, 4), "FBCh");
    EXPECT_EQ (bigEndianWord (bank, 12), 2u);
    EXPECT_EQ (bigEndianWord (bank, 16), (uint32_t) expected::pluginCode);
    EXPECT_EQ (bigEndianWord (bank, 20), (uint32_t) expected::versionCode);
    EXPECT_EQ (bank.substr (24, 132), std::string (132, '\0'));
    // Bank offset 156 is state offset 172, just before the chunk begins at 176.
    EXPECT_EQ (bigEndianWord (bank, 156), chunkSize);

    // The chunk: the plug-in's block, then the framework's own trailer, which carries its bypass
    // state behind eight zero bytes and ends with its identifier.
    const auto chunk = state.substr (176);
    EXPECT_EQ (chunk.substr (0, block.size()), block);
    EXPECT_EQ (chunk.substr (block.size(), 8), std::string (8, '\0'));
    EXPECT_EQ (chunk.substr (chunk.size() - 15), "JUCEPrivateData");
}

TEST_F (Vst3Plugin, ForeignStatesChangeNothing)
{
    const auto own = componentStateOf (*plugin);
    std::string garbage (1000, '\0');

    // Fixed bytes from a formula rather than random ones, so every run feeds the same data; for
    // example, byte 1 is 48.
    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = (char) (i * 37 + 11);

    // The container cut inside its bank header and inside its chunk.
    const std::string states[] = { own, garbage, own.substr (0, 100), own.substr (0, 200), expected::stateBlock(), "VC", "" };
    prepare (juce::AudioProcessor::singlePrecision);

    for (const auto& foreign : states)
    {
        // Each foreign state must leave the saved state identical to the instance's own state and
        // audio still passing through with the transport stopped.
        setComponentState (*plugin, foreign, StreamKind::unsized);

        EXPECT_EQ (componentStateOf (*plugin), own) << foreign.size() << " bytes";
        expectMainInputPassesThrough<float> (false);
    }
}

TEST_F (Vst3Plugin, OffersTheFrameworksPrivateInterface)
{
    // Built from two fixed words followed by the manufacturer and plug-in codes as 32-bit words.
    const Steinberg::FUID privateInterface (0x0101ABAB, 0xABCDEF01, (Steinberg::uint32) expected::manufacturerCode,
                                            (Steinberg::uint32) expected::pluginCode);
    void* object = nullptr;

    ASSERT_EQ (componentOf (*plugin).queryInterface (privateInterface.toTUID(), &object), Steinberg::kResultOk);
    ASSERT_NE (object, nullptr);
    // Gives back the reference that the successful queryInterface added.
    static_cast<Steinberg::FUnknown*> (object)->release();
}

TEST_F (Vst3Plugin, LoadsProcessesAndUnloadsRepeatedly)
{
    for (int round = 0; round < 8; ++round)
    {
        // Destroys the previous instance before the next load, so loads never overlap.
        plugin.reset();
        // Sample rates run from 44100 in round 0 to 51100 in round 7.
        plugin = host.load (44100.0 + round * 1000.0, blockSize);
        ASSERT_NE (plugin, nullptr);
        plugin->setPlayHead (&playHead);
        prepare (round % 2 == 0 ? juce::AudioProcessor::singlePrecision : juce::AudioProcessor::doublePrecision);

        // Even rounds run in single precision and odd rounds in double. The transport plays in
        // rounds 0, 1, 4 and 5 and is stopped in the others, so each precision is tried both
        // playing and stopped.
        if (round % 2 == 0)
            expectMainInputPassesThrough<float> (round % 4 == 0);
        else
            expectMainInputPassesThrough<double> (round % 4 == 1);
    }
}
