/*
 * Drives BankEngine::processSample one frame at a time, keeping beside it the flags and bank index
 * that the processor would hold. EngineRig records takes with known frame values and reproduces
 * what the processor's stop does to the engine. The tests check several rules. Playback starts at
 * the host time minus the take's start time and then loops on its own. Pause passes the input
 * through while the position keeps moving. A new take replaces the old one only at its first
 * frame. Other tests cover the stop latch, mono output, banks without a take, and per-bank
 * storage.
 */
#include "BankEngine.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
// One engine with the processor's flags beside it, driven frame by frame.
struct EngineRig
{
    BankEngine engine;
    // processSample reads these flags. A bank plays only while its flag is set, which stopTake
    // does.
    std::atomic<bool> bankHasData[BankEngine::numBanks] {};
    bool recordArmed = false;
    bool transportActive = false;
    bool hostPlaying = false;
    int64_t blockTime = 0;
    int32_t bank = 0;
    bool mono = false;

    std::array<double, 2> frame (double inL, double inR)
    {
        // Filled with -1 so that an output the engine leaves unwritten shows up, as the right side
        // does in mono.
        std::array<double, 2> out { -1.0, -1.0 };
        engine.processSample (inL, inR, &out[0], &out[1], recordArmed, transportActive,
                              hostPlaying, blockTime, bank, bankHasData, mono);
        return out;
    }

    // Frame i of every recorded take: distinct on both sides, so a wrong index or side shows.
    static std::array<double, 2> takeFrame (int64_t i) { return { 1000.0 + (double) i, -1000.0 - (double) i }; }

    // blockTime stays at startTime for the whole take, so the engine stores startTime as the
    // take's start.
    void recordTake (int length, int64_t startTime)
    {
        recordArmed = true;
        hostPlaying = true;
        blockTime = startTime;

        for (int i = 0; i < length; ++i)
            frame (takeFrame (i)[0], takeFrame (i)[1]);

        stopTake();
    }

    // What the processor's stop does to the engine when it ends a take.
    void stopTake()
    {
        engine.recording = false;
        engine.playing = false;
        engine.lastRecordTime = 0;
        engine.paused = false;
        // Without this the take never plays, as NothingPlaysFromABankWithoutATake shows.
        bankHasData[bank] = true;
        recordArmed = false;
        hostPlaying = false;
    }

    void startHostPlayback (int64_t time)
    {
        hostPlaying = true;
        blockTime = time;
    }
};

struct PlacementCase
{
    int64_t blockTime;
    int64_t firstFramePlayed;
};

class Placement : public testing::TestWithParam<PlacementCase> {};
} // namespace

TEST_P (Placement, FirstFrameIsTheHostTimeMinusTheTakeStartOrZeroOutsideTheTake)
{
    EngineRig rig;
    // A 100-frame take from host time 200 covers host times 200 to 299.
    rig.recordTake (100, 200);

    rig.startHostPlayback (GetParam().blockTime);
    const auto first = rig.frame (0.5, 0.5);

    // The input is 0.5, so a passed-through input cannot pass for a take frame.
    EXPECT_EQ (first, EngineRig::takeFrame (GetParam().firstFramePlayed));
    EXPECT_TRUE (rig.engine.playing);
}

// Inside the take, 250 maps to 50 and 299 to its last frame 99. Outside it, 199, 300 and 1000 all
// start at frame 0 and still play.
INSTANTIATE_TEST_SUITE_P (HostTimes, Placement, testing::Values (PlacementCase { 250, 50 },
                                                                 PlacementCase { 200, 0 },
                                                                 PlacementCase { 299, 99 },
                                                                 PlacementCase { 199, 0 },
                                                                 PlacementCase { 300, 0 },
                                                                 PlacementCase { 1000, 0 }));

TEST (BankEngine, PlaybackRunsOnFrameByFrameLoopsAndIgnoresLaterHostJumps)
{
    EngineRig rig;
    rig.recordTake (4, 0);
    // Host time 2 in a 4-frame take starts at frame 2, then wraps 3, 0, 1.
    rig.startHostPlayback (2);

    std::vector<std::array<double, 2>> heard;

    for (int i = 0; i < 3; ++i)
        heard.push_back (rig.frame (9, 9));

    rig.blockTime = 0; // the host jumps; playback does not follow it

    for (int i = 0; i < 4; ++i)
        heard.push_back (rig.frame (9, 9));

    std::vector<std::array<double, 2>> expected;

    for (auto index : { 2, 3, 0, 1, 2, 3, 0 })
        expected.push_back (EngineRig::takeFrame (index));

    EXPECT_EQ (heard, expected);
}

TEST (BankEngine, OneFrameTakePlaysThatFrameOnEveryFrame)
{
    EngineRig rig;
    rig.recordTake (1, 0);
    rig.startHostPlayback (0);

    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ (rig.frame (1, 1), EngineRig::takeFrame (0));
        // The only frame wraps back to index 0 after every frame.
        EXPECT_EQ (rig.engine.position, 0);
    }
}

TEST (BankEngine, PauseLetsTheSourceThroughWhileThePositionRunsOn)
{
    EngineRig rig;
    rig.recordTake (3, 0);
    rig.transportActive = true; // manual playback, host stopped
    // The first manual frame plays take frame 0 and leaves the position at 1.
    EXPECT_EQ (rig.frame (7, 7), EngineRig::takeFrame (0));

    rig.engine.paused = true;
    rig.transportActive = false; // a pause clears it; the paused take still runs

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (rig.frame (7, 8), (std::array<double, 2> { 7, 8 }));

    EXPECT_EQ (rig.engine.position, 2); // 1, then 2, 0, 1, 2: it kept wrapping

    rig.engine.paused = false;
    rig.transportActive = true;
    // Play resumes at the position the pause left, which is frame 2.
    EXPECT_EQ (rig.frame (7, 7), EngineRig::takeFrame (2));
}

TEST (BankEngine, RecordingReplacesTheOldTakeOnlyAtItsFirstFrameAndPassesTheSourceThrough)
{
    EngineRig rig;
    rig.recordTake (5, 0);

    // Arming without host playback records nothing and keeps the 5-frame take whole.
    rig.recordArmed = true; // armed, host still stopped: nothing recorded yet
    rig.frame (1, 1);
    EXPECT_EQ (rig.engine.bankAL.size(), 5u);
    EXPECT_EQ (rig.engine.takeLength (0), 5);

    rig.hostPlaying = true;
    rig.blockTime = 4800;

    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ (rig.frame (10 + i, 20 + i), (std::array<double, 2> { 10.0 + i, 20.0 + i }));
        // While recording, the position equals the number of frames recorded so far.
        EXPECT_EQ (rig.engine.position, static_cast<int64_t> (rig.engine.bankAL.size()));
    }

    EXPECT_EQ (rig.engine.bankAL, (std::vector<double> { 10, 11, 12 }));
    EXPECT_EQ (rig.engine.bankAR, (std::vector<double> { 20, 21, 22 }));
    // The new take's start is the block time at its first frame.
    EXPECT_EQ (rig.engine.bankStartTime[0], 4800);
    EXPECT_EQ (rig.engine.lastRecordTime, 4800);
}

TEST (BankEngine, LatchHoldsPlaybackBackButNotRecording)
{
    EngineRig rig;
    rig.recordTake (3, 0);
    rig.engine.stopLatch = true;
    rig.startHostPlayback (0);

    // The latch keeps the take silent, so the input comes through unchanged.
    EXPECT_EQ (rig.frame (5, 5)[0], 5.0);
    EXPECT_FALSE (rig.engine.playing);

    rig.bank = 1;
    rig.recordArmed = true;
    // The host is still playing, so arming bank 1 starts recording at once in spite of the latch.
    rig.frame (6, 6);
    EXPECT_TRUE (rig.engine.recording);
    EXPECT_EQ (rig.engine.bankBL, (std::vector<double> { 6 }));
}

TEST (BankEngine, MonoNeverWritesTheRightOutputButRecordsBothSides)
{
    EngineRig rig;
    rig.mono = true;
    rig.recordArmed = true;
    rig.hostPlaying = true;

    // Right stays at the -1 filler while both input sides go into the take.
    EXPECT_EQ (rig.frame (1, 2), (std::array<double, 2> { 1, -1 }));
    EXPECT_EQ (rig.engine.bankAR, (std::vector<double> { 2 }));

    rig.stopTake();
    rig.startHostPlayback (0);
    // Playback in mono also writes only the left side, with take frame 1.
    EXPECT_EQ (rig.frame (5, 5), (std::array<double, 2> { 1, -1 }));
}

TEST (BankEngine, NothingPlaysFromABankWithoutATake)
{
    EngineRig rig;
    rig.engine.bankAL = { 3 };
    rig.engine.bankAR = { 3 };
    rig.transportActive = true;
    rig.hostPlaying = true;
    rig.engine.paused = true;

    // Data in the vectors is not enough: with the bank flag clear, even transport, host play and
    // pause together pass the input through.
    EXPECT_EQ (rig.frame (4, 5), (std::array<double, 2> { 4, 5 }));
    EXPECT_FALSE (rig.engine.playing);
}

TEST (BankEngine, EachBankKeepsItsOwnTake)
{
    EngineRig rig;

    for (int32_t bank = 0; bank < BankEngine::numBanks; ++bank)
    {
        rig.bank = bank;
        // Bank b gets a take of b + 1 frames starting at host time 100 * b, so sizes and start
        // times tell the banks apart.
        rig.recordTake (bank + 1, 100 * bank);
    }

    const std::vector<double>* lefts[] = { &rig.engine.bankAL, &rig.engine.bankBL, &rig.engine.bankCL, &rig.engine.bankDL };

    for (int32_t bank = 0; bank < BankEngine::numBanks; ++bank)
    {
        EXPECT_EQ (lefts[bank]->size(), static_cast<size_t> (bank + 1));
        EXPECT_EQ (rig.engine.bankStartTime[bank], 100 * bank);
    }

    rig.engine.discardTake (2);
    EXPECT_TRUE (rig.engine.bankCL.empty());
    // Discarding frees the storage as well as emptying it, and bank D is left untouched.
    EXPECT_EQ (rig.engine.bankCR.capacity(), 0u);
    EXPECT_EQ (rig.engine.bankDL.size(), 4u);
}
