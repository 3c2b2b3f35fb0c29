/*
 * Checks the processor on its own: which main and side-chain bus layouts it accepts, its starting
 * state and fixed answers to host queries, the order and defaults of its buses, and that a
 * recorded take outlives releaseResources and a new prepareToPlay. Layout cases are a named table
 * instantiated with CaseName; the last test drives the processor through ProcessorRig, whose play
 * head and block builder stand in for a host.
 */
#include "CaseName.h"
#include "ProcessorRig.h"

#include <gtest/gtest.h>

namespace
{
using Set = juce::AudioChannelSet;

// One layout proposal: main input, main output and side-chain sets, and whether the processor must
// accept it.
struct LayoutCase
{
    const char* name;
    Set mainIn;
    Set mainOut;
    Set sidechain;
    bool accepted;
};

// Inputs are added as main then side-chain, the same order as the processor's declared input
// buses.
juce::AudioProcessor::BusesLayout makeLayout (const LayoutCase& c)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (c.mainIn);
    layout.inputBuses.add (c.sidechain);
    layout.outputBuses.add (c.mainOut);
    return layout;
}

class LayoutRule : public testing::TestWithParam<LayoutCase> {};
} // namespace

// By the table, main input and output must be the same set and either mono or stereo, while any
// side-chain set is accepted, disabled included; two discrete channels are refused although they
// count two channels.
TEST_P (LayoutRule, AcceptsExactlyMonoOrStereoMainPairs)
{
    TarvixAudioProcessor processor;
    EXPECT_EQ (processor.checkBusesLayoutSupported (makeLayout (GetParam())), GetParam().accepted);
}

INSTANTIATE_TEST_SUITE_P (Layouts, LayoutRule, testing::Values (
    LayoutCase { "MonoMono", Set::mono(), Set::mono(), Set::stereo(), true },
    LayoutCase { "StereoStereo", Set::stereo(), Set::stereo(), Set::stereo(), true },
    LayoutCase { "MonoInStereoOut", Set::mono(), Set::stereo(), Set::stereo(), false },
    LayoutCase { "StereoInMonoOut", Set::stereo(), Set::mono(), Set::stereo(), false },
    LayoutCase { "OutputDisabled", Set::stereo(), Set::disabled(), Set::stereo(), false },
    LayoutCase { "Surround", Set::create5point1(), Set::create5point1(), Set::stereo(), false },
    LayoutCase { "InputDisabled", Set::disabled(), Set::stereo(), Set::stereo(), false },
    LayoutCase { "SidechainDisabled", Set::stereo(), Set::stereo(), Set::disabled(), true },
    LayoutCase { "SidechainMono", Set::stereo(), Set::stereo(), Set::mono(), true },
    LayoutCase { "SidechainSurround", Set::stereo(), Set::stereo(), Set::create5point1(), true },
    LayoutCase { "TwoDiscreteChannels", Set::discreteChannels (2), Set::discreteChannels (2), Set::stereo(), false }),
    CaseName());

// A proposal with an output bus but no input bus at all must be refused.
TEST (LayoutRule, AProposalWithoutInputBusesIsRefused)
{
    TarvixAudioProcessor processor;
    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add (Set::stereo());
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layout));
}

TEST (Processor, StartsAsAFreshRecorderWithItsConstantAnswers)
{
    TarvixAudioProcessor processor;

    EXPECT_TRUE (processor.power);
    EXPECT_FALSE (processor.sidechainOn || processor.recordArmed || processor.transportActive
                  || processor.manualPlay || processor.pausedMirror);
    EXPECT_EQ (processor.bankIndex, 0);

    for (auto& hasData : processor.bankHasData)
        EXPECT_FALSE (hasData);

    EXPECT_EQ (processor.getName(), "Tarvix");
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi() || processor.producesMidi() || processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_TRUE (processor.supportsDoublePrecisionProcessing());
    EXPECT_EQ (processor.getLatencySamples(), 0);

    // Program 3 does not exist, so the current program stays 0, and names for indices 7 and -1
    // come back empty.
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (7), juce::String());
    EXPECT_EQ (processor.getProgramName (-1), juce::String());
}

TEST (Processor, DeclaresInputOutputAndSidechainBusesInThatOrder)
{
    TarvixAudioProcessor processor;

    ASSERT_EQ (processor.getBusCount (true), 2);
    ASSERT_EQ (processor.getBusCount (false), 1);

    const auto* input = processor.getBus (true, 0);
    const auto* sidechain = processor.getBus (true, 1);
    const auto* output = processor.getBus (false, 0);

    EXPECT_EQ (input->getName(), "Input");
    EXPECT_EQ (sidechain->getName(), "Sidechain");
    EXPECT_EQ (output->getName(), "Output");

    for (const auto* bus : { input, sidechain, output })
    {
        EXPECT_EQ (bus->getDefaultLayout(), Set::stereo());
        EXPECT_TRUE (bus->isEnabledByDefault());
        EXPECT_TRUE (bus->isEnabled());
    }

    // The host can neither add nor remove input buses, so the two-input, one-output shape checked
    // above is fixed.
    EXPECT_FALSE (processor.canAddBus (true));
    EXPECT_FALSE (processor.canRemoveBus (true));
}

TEST (Processor, ATakeSurvivesDeactivationAndReactivation)
{
    ProcessorRig rig;
    // Recording starts at 44100 Hz with 64-sample blocks, and one default runBlock of 64 frames
    // goes into bank 0.
    rig.processor.prepareToPlay (44100.0, 64);
    rig.processor.record();
    rig.hostPlays (0);
    rig.runBlock();
    rig.processor.stop();

    // Release and prepare again at a different rate and block size, as a host does when it
    // reactivates the plug-in.
    rig.processor.releaseResources();
    rig.processor.prepareToPlay (96000.0, 1024);

    EXPECT_TRUE (rig.processor.bankHasData[0]);
    // The take still holds exactly the 64 samples of the single block recorded before the release.
    EXPECT_EQ (rig.processor.engine->takeLength (0), 64);
}
