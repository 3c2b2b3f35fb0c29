/*
 * Drives the processor through ProcessorRig block by block. It checks what each block carries on
 * the main bus and how the panel state changes across takes, host and PLAY playback, the STOP
 * latch, pause, refused actions, deletion, POWER off, a missing play head, side-chain choice and
 * the float form. carriesSource and carriesTake compare a block frame by frame with the rig's
 * known input at given host times. RecordedRig starts a test from a finished 192-frame take in
 * bank A with the host stopped.
 */
#include "CaseName.h"
#include "ProcessorRig.h"

#include <gtest/gtest.h>

namespace
{
// Taken as the frames of the rig's default runBlock(): two recorded blocks give a take of 2 *
// blockSize = 128 frames.
constexpr int blockSize = 64;

// True when every frame of `block` on the main bus carries the main input at host time `time`.
testing::AssertionResult carriesSource (const juce::AudioBuffer<double>& block, int64_t time)
{
    // Exact equality: passed-through audio must be the input unchanged; the first differing frame
    // is reported.
    for (int i = 0; i < block.getNumSamples(); ++i)
        if (block.getSample (0, i) != ProcessorRig::mainLeft (time + i) || block.getSample (1, i) != ProcessorRig::mainRight (time + i))
            return testing::AssertionFailure() << "frame " << i << " is not the source";

    return testing::AssertionSuccess();
}

// True when the main bus carries the take recorded from host time `takeStart`, from its frame `firstFrame`, looping at `length`.
testing::AssertionResult carriesTake (const juce::AudioBuffer<double>& block, int64_t takeStart, int64_t firstFrame, int64_t length)
{
    for (int i = 0; i < block.getNumSamples(); ++i)
    {
        // The take loops: with takeStart 48000, firstFrame 10 and length 128, block frame 120 is
        // take frame 130 % 128 = 2, the input at host time 48002.
        const auto t = takeStart + (firstFrame + i) % length;

        if (block.getSample (0, i) != ProcessorRig::mainLeft (t) || block.getSample (1, i) != ProcessorRig::mainRight (t))
            return testing::AssertionFailure() << "frame " << i << " is not take frame " << (firstFrame + i) % length;
    }

    return testing::AssertionSuccess();
}

// A rig with a take of `blocks` blocks in bank A, recorded from host time `start`; the host stopped afterwards.
struct RecordedRig : public ProcessorRig
{
    static constexpr int64_t start = 48000;
    // Three blocks are recorded; the fourth, run after the host stops, ends the take and adds
    // nothing, so the take is 192 frames.
    static constexpr int64_t length = 3 * blockSize;

    RecordedRig()
    {
        processor.record();
        hostPlays (start);

        for (int i = 0; i < 3; ++i)
            runBlock();

        hostStops();
        runBlock();
    }
};
} // namespace

TEST (TransportScenario, OneRecordingStartToFinish)
{
    ProcessorRig rig;
    rig.processor.record();
    EXPECT_TRUE (rig.processor.recordArmed);

    rig.hostPlays (48000);
    const auto recorded = rig.runBlock();
    EXPECT_TRUE (carriesSource (recorded, 48000)) << "the source passes through while it is recorded";
    EXPECT_TRUE (rig.processor.engine->recording);
    EXPECT_TRUE (rig.processor.transportActive);
    rig.runBlock();

    rig.processor.stop();
    EXPECT_TRUE (rig.processor.bankHasData[0]);
    EXPECT_EQ (rig.processor.engine->takeLength (0), 2 * blockSize);
    EXPECT_EQ (rig.processor.engine->bankStartTime[0], 48000);

    EXPECT_TRUE (carriesSource (rig.runBlock(), rig.playHead.time)) << "latched: nothing plays while the host goes on";

    // The host's stop is what releases the latch that STOP set.
    rig.hostStops();
    rig.runBlock();
    EXPECT_FALSE (rig.processor.engine->stopLatch);

    // Host playback places the take at host time minus its start: 48010 - 48000 gives frame 10.
    rig.hostPlays (48000 + 10);
    EXPECT_TRUE (carriesTake (rig.runBlock(), 48000, 10, 2 * blockSize));
    EXPECT_TRUE (rig.processor.transportActive);

    rig.playHead.time = 0; // a host jump during playback is not followed
    // Playback runs on from frame 10 + 64 = 74 rather than moving with the host.
    EXPECT_TRUE (carriesTake (rig.runBlock(), 48000, 10 + blockSize, 2 * blockSize));

    rig.hostStops();
    EXPECT_TRUE (carriesSource (rig.runBlock(), rig.playHead.time));
    EXPECT_FALSE (rig.processor.transportActive);
    EXPECT_FALSE (rig.processor.engine->playing);
    EXPECT_FALSE (rig.processor.engine->stopLatch) << "a host stop leaves no latch";
}

TEST (TransportScenario, HostJumpingBackEndsTheTakeAndLatchesPlayback)
{
    ProcessorRig rig;
    rig.processor.record();
    rig.hostPlays (1000);
    rig.runBlock();
    rig.playHead.time = 1000; // the same block time again does not count as a jump
    rig.runBlock();
    EXPECT_TRUE (rig.processor.engine->recording);

    // 999 is earlier than the last block's start of 1000, so this block counts as a jump back: it
    // is not recorded and the take keeps its two blocks.
    rig.playHead.time = 999;
    EXPECT_TRUE (carriesSource (rig.runBlock(), 999));
    EXPECT_FALSE (rig.processor.engine->recording);
    EXPECT_TRUE (rig.processor.bankHasData[0]);
    EXPECT_EQ (rig.processor.engine->takeLength (0), 2 * blockSize);
    EXPECT_TRUE (carriesSource (rig.runBlock(), rig.playHead.time));

    rig.hostStops();
    rig.runBlock();
    rig.hostPlays (1000);
    // Host time 1000 equals the take's start, so playback begins at frame 0.
    EXPECT_TRUE (carriesTake (rig.runBlock(), 1000, 0, 2 * blockSize));
}

TEST (TransportScenario, HostStopEndsHostPlaybackButNotPlaybackStartedByPlay)
{
    RecordedRig rig;
    rig.processor.play();
    EXPECT_TRUE (rig.processor.manualPlay);
    EXPECT_TRUE (carriesTake (rig.runBlock(), RecordedRig::start, 0, RecordedRig::length)) << "manual playback places at host time minus take start, here outside: 0";

    rig.hostPlays (0);
    EXPECT_TRUE (carriesTake (rig.runBlock(), RecordedRig::start, blockSize, RecordedRig::length)) << "a host start does not place it anew";
    rig.hostStops();
    // After the host stops, manual playback goes on at frame 128 and the transport stays active.
    EXPECT_TRUE (carriesTake (rig.runBlock(), RecordedRig::start, 2 * blockSize, RecordedRig::length));
    EXPECT_TRUE (rig.processor.transportActive);
    EXPECT_TRUE (rig.processor.engine->playing);
}

TEST (TransportScenario, PlayAfterStopWaitsForTheHostToStop)
{
    RecordedRig rig;
    rig.hostPlays (RecordedRig::start);
    rig.runBlock();
    rig.processor.stop();

    rig.processor.play();
    EXPECT_TRUE (rig.processor.transportActive) << "PLAY is accepted and lights at once";
    EXPECT_TRUE (carriesSource (rig.runBlock(), rig.playHead.time));

    rig.hostStops();
    const auto stoppedAt = rig.playHead.time;
    // Once the host stops, playback starts where the host stopped relative to the take start;
    // carriesTake wraps that offset by the take length.
    EXPECT_TRUE (carriesTake (rig.runBlock(), RecordedRig::start, stoppedAt - RecordedRig::start, RecordedRig::length));
}

TEST (TransportScenario, PauseTogglesAndThePositionRunsOn)
{
    RecordedRig rig;
    rig.processor.play();
    rig.runBlock();

    rig.processor.play();
    EXPECT_TRUE (rig.processor.pausedMirror);
    EXPECT_FALSE (rig.processor.transportActive);
    EXPECT_TRUE (carriesSource (rig.runBlock(), rig.playHead.time));

    rig.processor.play();
    EXPECT_FALSE (rig.processor.pausedMirror);
    EXPECT_TRUE (rig.processor.transportActive);
    // Resumes at frame 128, not 64: the position went on through the paused block.
    EXPECT_TRUE (carriesTake (rig.runBlock(), RecordedRig::start, 2 * blockSize, RecordedRig::length));
}

TEST (TransportScenario, RefusedActionsChangeNothing)
{
    RecordedRig rig;

    rig.processor.selectBank (1);
    rig.processor.play(); // bank B holds no take
    EXPECT_FALSE (rig.processor.transportActive);

    rig.processor.selectBank (0);
    rig.processor.record();
    rig.processor.play(); // refused while armed
    EXPECT_FALSE (rig.processor.manualPlay);
    rig.processor.selectBank (2); // refused while armed
    EXPECT_EQ (rig.processor.bankIndex, 0);

    rig.processor.stop(); // RECORD then STOP before the host plays keeps the take
    EXPECT_TRUE (rig.processor.bankHasData[0]);
    EXPECT_EQ (rig.processor.engine->takeLength (0), RecordedRig::length);

    // PLAY starts manual playback of bank A; from here on RECORD and bank changes are refused.
    rig.processor.play();
    rig.processor.record(); // refused while the transport is active
    EXPECT_FALSE (rig.processor.recordArmed);
    rig.processor.selectBank (3);
    EXPECT_EQ (rig.processor.bankIndex, 0);

    rig.processor.play(); // paused: banks stay refused
    rig.processor.selectBank (3);
    EXPECT_EQ (rig.processor.bankIndex, 0);

    // With POWER off, bank selection is refused even with the transport stopped; once POWER is
    // back it is accepted.
    rig.processor.stop();
    rig.processor.power = false;
    rig.processor.selectBank (3);
    EXPECT_EQ (rig.processor.bankIndex, 0);

    rig.processor.power = true;
    rig.processor.selectBank (3);
    EXPECT_EQ (rig.processor.bankIndex, 3);
}

TEST (TransportScenario, DeleteDuringPlaybackSilencesTheTakeButKeepsTheTransport)
{
    RecordedRig rig;
    rig.hostPlays (RecordedRig::start);
    EXPECT_TRUE (carriesTake (rig.runBlock(), RecordedRig::start, 0, RecordedRig::length));

    // Deleting during host playback releases the take's storage and resets its start time, while
    // the transport stays active and blocks pass the source.
    rig.processor.deleteBank();
    EXPECT_TRUE (carriesSource (rig.runBlock(), rig.playHead.time));
    EXPECT_TRUE (rig.processor.transportActive);
    EXPECT_FALSE (rig.processor.bankHasData[0]);
    EXPECT_EQ (rig.processor.engine->bankAL.capacity(), 0u);
    EXPECT_EQ (rig.processor.engine->bankStartTime[0], 0);

    rig.processor.play(); // no take to pause
    EXPECT_FALSE (rig.processor.pausedMirror);
}

TEST (TransportScenario, DeleteIsRefusedOnlyWhileATakeRecords)
{
    ProcessorRig rig;
    rig.processor.record();
    rig.hostPlays (0);
    rig.runBlock();

    // The take is recording, so DELETE is refused and the take keeps its one block of 64 frames.
    rig.processor.deleteBank();
    EXPECT_EQ (rig.processor.engine->takeLength (0), blockSize);

    rig.processor.stop();
    rig.hostStops();
    rig.runBlock();
    rig.processor.selectBank (1);
    rig.processor.record();
    rig.processor.deleteBank(); // armed, host not yet playing: empties bank B only
    rig.processor.selectBank (0); // refused while armed
    EXPECT_EQ (rig.processor.engine->takeLength (0), blockSize);
}

TEST (TransportScenario, DeleteBeforeAnyAudioEmptiesOnlyTheSelectedBank)
{
    ProcessorRig rig;

    for (int32_t bank = 0; bank < BankEngine::numBanks; ++bank)
    {
        // Seeds every bank directly with a 3-frame take, with no audio processed yet.
        rig.processor.engine->leftTake (bank).assign (3, 0.5);
        rig.processor.engine->rightTake (bank).assign (3, 0.5);
        rig.processor.bankHasData[bank] = true;
    }

    rig.processor.selectBank (2);
    rig.processor.deleteBank();

    for (int32_t bank = 0; bank < BankEngine::numBanks; ++bank)
    {
        EXPECT_EQ (rig.processor.bankHasData[bank], bank != 2);
        EXPECT_EQ (rig.processor.engine->takeLength (bank), bank != 2 ? 3 : 0);
    }
}

TEST (TransportScenario, RecordWhilePausedReplacesThePausedTake)
{
    RecordedRig rig;
    rig.processor.play();
    rig.runBlock();
    rig.processor.play(); // pause
    rig.processor.record();
    EXPECT_TRUE (rig.processor.recordArmed);

    // Recording into the paused bank starts a new take at the host time of 5000.
    rig.hostPlays (5000);
    rig.runBlock();
    EXPECT_TRUE (rig.processor.engine->recording);
    EXPECT_EQ (rig.processor.engine->bankStartTime[0], 5000);

    rig.hostStops(); // manualPlay is still set, so the host's stop does not end this take
    rig.runBlock();
    EXPECT_TRUE (rig.processor.engine->recording);

    rig.processor.stop();
    EXPECT_EQ (rig.processor.engine->takeLength (0), blockSize) << "frames with the host stopped record nothing";
    EXPECT_TRUE (rig.processor.bankHasData[0]);
}

TEST (TransportScenario, PowerOffPassesEveryBlockUntouchedButTheHostStopStillClearsTheLatch)
{
    RecordedRig rig;
    rig.processor.power = false;
    rig.processor.play();
    rig.processor.sidechainOn = true;
    rig.hostPlays (RecordedRig::start);

    // Each sample gets a value from a Random seeded by its channel and index, so the block is
    // unlike anything the processor would write.
    auto block = rig.makeBlock (blockSize, rig.playHead.time);
    for (int c = 0; c < block.getNumChannels(); ++c)
        for (int i = 0; i < blockSize; ++i)
            block.setSample (c, i, juce::Random (c * 1000 + i).nextDouble() - 0.5);

    const auto untouched = block;
    // The whole block, side-chain included, must come back bit for bit the same.
    rig.processor.processBlock (block, rig.midi);

    for (int c = 0; c < block.getNumChannels(); ++c)
        EXPECT_EQ (std::memcmp (block.getReadPointer (c), untouched.getReadPointer (c), sizeof (double) * blockSize), 0);

    rig.processor.stop();
    rig.hostStops();
    // With POWER on, a layout without a side-chain bus switches SIDECHAIN off, as the empty-block
    // test shows; with POWER off it stays on.
    rig.setLayout (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::disabled());
    rig.runBlock();
    EXPECT_FALSE (rig.processor.engine->stopLatch);
    EXPECT_TRUE (rig.processor.sidechainOn) << "POWER off leaves SIDECHAIN alone";
}

TEST (TransportScenario, WithoutAPlayHeadTheHostCountsAsStoppedAtZero)
{
    ProcessorRig rig;
    rig.processor.record();
    rig.hostPlays (0);
    rig.runBlock();
    ASSERT_TRUE (rig.processor.engine->recording);

    // With no position reported the host counts as stopped, which ends the take after its one
    // block.
    rig.playHead.hasPosition = false;
    rig.runBlock();
    EXPECT_FALSE (rig.processor.engine->recording);
    EXPECT_TRUE (rig.processor.bankHasData[0]);

    rig.processor.setPlayHead (nullptr);
    rig.processor.play();
    // With no play head the host time is 0, so PLAY places the 64-frame take, which started at 0,
    // at frame 0.
    EXPECT_TRUE (carriesTake (rig.runBlock(), 0, 0, blockSize));
}

TEST (TransportScenario, AnEmptyBlockStillRunsTheBlockSteps)
{
    ProcessorRig rig;
    ASSERT_TRUE (rig.setLayout (juce::AudioChannelSet::stereo(), juce::AudioChannelSet::disabled()));
    rig.processor.sidechainOn = true;
    rig.processor.stop();

    // Even with zero frames the block's steps run: SIDECHAIN goes off because the layout has no
    // side-chain bus, and the latch ends up clear.
    rig.runBlock (0);
    EXPECT_FALSE (rig.processor.sidechainOn);
    EXPECT_FALSE (rig.processor.engine->stopLatch);
}

namespace
{
struct SidechainCase
{
    const char* name;
    juce::AudioChannelSet sidechain;
    // heardLeft and heardRight give the expected signal at each frame, both for the block's output
    // and for the recorded take.
    double (*heardLeft) (int64_t);
    double (*heardRight) (int64_t);
    // Whether SIDECHAIN is still on after the block.
    bool sidechainStaysOn;
};

class Sidechain : public testing::TestWithParam<SidechainCase> {};
} // namespace

TEST_P (Sidechain, ChoosesTheSourceByTheSidechainChannelCount)
{
    const auto& c = GetParam();
    ProcessorRig rig;
    ASSERT_TRUE (rig.setLayout (juce::AudioChannelSet::stereo(), c.sidechain));
    rig.processor.sidechainOn = true;
    rig.processor.record();
    rig.hostPlays (0);

    const auto block = rig.runBlock();
    rig.processor.stop();

    // With no side-chain bus SIDECHAIN is switched off and the main input is recorded; a mono
    // side-chain is heard on both sides.
    EXPECT_EQ (rig.processor.sidechainOn.load(), c.sidechainStaysOn);

    for (int i = 0; i < blockSize; ++i)
    {
        EXPECT_EQ (block.getSample (0, i), c.heardLeft (i));
        EXPECT_EQ (block.getSample (1, i), c.heardRight (i));
        // The take holds the same signal the block passes through, frame by frame from host time
        // 0.
        EXPECT_EQ (rig.processor.engine->bankAL[(size_t) i], c.heardLeft (i));
        EXPECT_EQ (rig.processor.engine->bankAR[(size_t) i], c.heardRight (i));
    }
}

INSTANTIATE_TEST_SUITE_P (ChannelCounts, Sidechain, testing::Values (
    SidechainCase { "None", juce::AudioChannelSet::disabled(), ProcessorRig::mainLeft, ProcessorRig::mainRight, false },
    SidechainCase { "Mono", juce::AudioChannelSet::mono(), ProcessorRig::sidechainLeft, ProcessorRig::sidechainLeft, true },
    SidechainCase { "Stereo", juce::AudioChannelSet::stereo(), ProcessorRig::sidechainLeft, ProcessorRig::sidechainRight, true }),
    CaseName());

TEST (TransportScenario, AMonoMainBusRecordsTheLeftInputIntoBothSidesAndWritesOnlyTheLeft)
{
    ProcessorRig rig;
    ASSERT_TRUE (rig.setLayout (juce::AudioChannelSet::mono(), juce::AudioChannelSet::disabled()));
    rig.processor.record();
    rig.hostPlays (0);
    rig.runBlock();
    rig.processor.stop();
    rig.hostStops();
    rig.runBlock();

    EXPECT_EQ (rig.processor.engine->bankAL, rig.processor.engine->bankAR);
    EXPECT_EQ (rig.processor.engine->bankAR[5], ProcessorRig::mainLeft (5));

    rig.hostPlays (3);
    auto block = rig.makeBlock (blockSize, rig.playHead.time);
    // The mono-layout block is widened to two channels with the new one cleared, to show the
    // processor leaves channel 1 alone.
    block.setSize (2, blockSize, true, true);
    block.clear (1, 0, blockSize);
    rig.processor.processBlock (block, rig.midi);

    for (int i = 0; i < blockSize; ++i)
    {
        // The take started at host time 0 and is 64 frames long, so host time 3 + i plays take
        // frame (3 + i) % 64.
        EXPECT_EQ (block.getSample (0, i), ProcessorRig::mainLeft ((3 + i) % blockSize));
        EXPECT_EQ (block.getSample (1, i), 0.0);
    }
}

TEST (TransportScenario, AFloatBlockFlaggedClearIsProcessedAsSilenceAndCarriesThePlayingTake)
{
    RecordedRig rig;
    rig.processor.play();

    juce::AudioBuffer<float> block (4, blockSize);
    block.clear();
    ASSERT_TRUE (block.hasBeenCleared());
    // The cleared flag is honoured: the block is treated as silence, and writing the take into it
    // clears the flag.
    rig.processor.processBlock (block, rig.midi);

    EXPECT_FALSE (block.hasBeenCleared());

    for (int i = 0; i < blockSize; ++i)
        EXPECT_EQ (block.getSample (0, i), (float) ProcessorRig::mainLeft (RecordedRig::start + i));

    rig.processor.stop();
    rig.hostStops();
    rig.runBlock();
    rig.processor.selectBank (1);
    rig.processor.record();
    rig.hostPlays (0);
    block.clear();
    // Recording from a cleared block stores zeros, as the all-zero bank B take checks.
    rig.processor.processBlock (block, rig.midi);
    rig.processor.stop();

    EXPECT_EQ (rig.processor.engine->bankBL, std::vector<double> (blockSize, 0.0));
}

TEST (TransportScenario, TheFloatFormConvertsEveryChannelBothWays)
{
    RecordedRig rig;
    rig.processor.play();

    const auto source = rig.makeBlock (blockSize, 0);
    juce::AudioBuffer<float> block (source.getNumChannels(), blockSize);
    // The float block gets every channel of the rig's double block; channel 2 holds the
    // side-chain's left input.
    block.makeCopyOf (source);
    rig.processor.processBlock (block, rig.midi);

    for (int i = 0; i < blockSize; ++i)
    {
        // Channel 1 carries the take's right side from frame 0, the place PLAY takes when the host
        // time lies outside the take.
        EXPECT_EQ (block.getSample (1, i), (float) ProcessorRig::mainRight (RecordedRig::start + i));
        EXPECT_EQ (block.getSample (2, i), (float) ProcessorRig::sidechainLeft (i)) << "the side-chain is read, never written";
    }
}
