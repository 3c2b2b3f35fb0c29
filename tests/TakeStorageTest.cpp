#include "BankEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace
{
// An engine recording into bank A while the host plays, frame i carrying i on the left and -i on the right.
struct RecordingEngine
{
    BankEngine engine;
    std::atomic<bool> bankHasData[BankEngine::numBanks] {};
    int64_t nextFrame = 0;

    void record (int64_t frames, int32_t bank = 0, bool hostPlaying = true)
    {
        for (const auto end = nextFrame + frames; nextFrame < end; ++nextFrame)
        {
            double out[2];
            const auto sample = static_cast<double> (nextFrame);
            engine.processSample (sample, -sample, &out[0], &out[1], true, true, hostPlaying, 0, bank, bankHasData, false);
        }
    }

    // Frames with RECORD armed while the host stands: nothing is recorded.
    void standArmed (int64_t frames)
    {
        record (frames, 0, false);
    }

    // Records until the storage thread is due to prepare the next growth of the take.
    void recordUntilGrowthIsRequested (int32_t bank = 0)
    {
        const auto& take = engine.leftTake (bank);

        do
            record (1, bank);
        while (take.size() * 4 < take.capacity() * 3);
    }

    // What the processor's stop does to the engine when it ends a take.
    void stopTake()
    {
        engine.recording = false;
        nextFrame = 0;
    }

    void waitForStorageThread() const
    {
        while (! engine.takeStorage.isHelperIdle())
            std::this_thread::sleep_for (std::chrono::microseconds (100));
    }

    ::testing::AssertionResult holdsFrames (int32_t bank, int64_t frames)
    {
        const auto& left = engine.leftTake (bank);
        const auto& right = engine.rightTake (bank);

        if (left.size() != static_cast<size_t> (frames) || right.size() != left.size())
            return ::testing::AssertionFailure() << "sizes " << left.size() << " and " << right.size() << ", expected " << frames;

        for (size_t i = 0; i < left.size(); ++i)
            if (left[i] != static_cast<double> (i) || right[i] != -static_cast<double> (i))
                return ::testing::AssertionFailure() << "frame " << i << " holds " << left[i] << ", " << right[i];

        return ::testing::AssertionSuccess();
    }
};

constexpr auto firstBlock = static_cast<int64_t> (TakeStorage::firstBlockFrames);

TEST (TakeStorage, TakeThatGrowsFasterThanTheStorageThreadKeepsEveryFrame)
{
    // Nothing waits for the storage thread here, so growth mixes prepared replacements with the
    // engine's own growth, and storage is dropped while the thread may be copying from it.
    RecordingEngine rig;
    rig.record (20 * firstBlock);
    EXPECT_TRUE (rig.holdsFrames (0, 20 * firstBlock));
}

TEST (TakeStorage, TakeThatGrowsWithTheStorageThreadKeepingUpKeepsEveryFrame)
{
    RecordingEngine rig;
    rig.waitForStorageThread();

    for (int block = 0; block < 2000; ++block)
    {
        rig.record (512);
        rig.waitForStorageThread();
    }

    EXPECT_TRUE (rig.holdsFrames (0, 2000 * 512));
    EXPECT_LT (rig.engine.bankAL.capacity(), 2u * 2000 * 512) << "storage stays within about twice the take";
}

TEST (TakeStorage, TakeReplacedOrDeletedWhileItsGrowthIsPreparedIsReleasedSafely)
{
    // Each case drops the take at a different moment of the thread's work on its next growth:
    // before it starts, while it copies, or after it has finished.
    for (int delayInSteps = 0; delayInSteps < 8; ++delayInSteps)
    {
        for (const bool deleteIt : { false, true })
        {
            SCOPED_TRACE (::testing::Message() << "delay " << delayInSteps << (deleteIt ? ", deleted" : ", replaced"));
            RecordingEngine rig;
            rig.waitForStorageThread();

            for (int growth = 0; growth < 4; ++growth)
            {
                rig.recordUntilGrowthIsRequested();
                rig.waitForStorageThread();
            }

            rig.recordUntilGrowthIsRequested();
            std::this_thread::sleep_for (std::chrono::microseconds (600 * delayInSteps));
            rig.stopTake();

            if (deleteIt)
                EXPECT_TRUE (rig.engine.discardTake (0));

            rig.record (1000);
            EXPECT_TRUE (rig.holdsFrames (0, 1000));
            rig.waitForStorageThread();
        }
    }
}

TEST (TakeStorage, NewTakeInAnotherBankDropsTheGrowthPreparedForTheLastOne)
{
    RecordingEngine rig;
    rig.waitForStorageThread();
    rig.recordUntilGrowthIsRequested (0);
    const auto firstTakeFrames = rig.nextFrame;
    const auto capacity = rig.engine.bankAL.capacity();
    rig.stopTake();

    rig.record (3 * firstBlock, 1);
    rig.waitForStorageThread();
    rig.record (1, 1);

    EXPECT_TRUE (rig.holdsFrames (0, firstTakeFrames));
    EXPECT_EQ (rig.engine.bankAL.capacity(), capacity) << "the ended take is not grown";
    EXPECT_TRUE (rig.holdsFrames (1, 3 * firstBlock + 1));
}

TEST (TakeStorage, ThreadOfAnIdleEngineSleeps)
{
    RecordingEngine rig;

    const auto expectAsleep = [&rig] (const char* when) {
        rig.waitForStorageThread();
        const auto before = rig.engine.takeStorage.helperWakeUps();
        std::this_thread::sleep_for (std::chrono::milliseconds (200));

        // A post that arrived while the thread was busy may wake it once more, for nothing.
        EXPECT_LE (rig.engine.takeStorage.helperWakeUps() - before, 2u) << when;
    };

    expectAsleep ("new");

    for (int growth = 0; growth < 3; ++growth)
    {
        rig.recordUntilGrowthIsRequested();
        rig.waitForStorageThread();
    }

    rig.stopTake();
    rig.standArmed (512);
    expectAsleep ("after a take, RECORD armed while the host stands");

    EXPECT_TRUE (rig.engine.discardTake (0));
    expectAsleep ("after the take was deleted");
}

// Counts the samples that the storage thread works through once the engine's deletion has begun.
struct WorkAfterDeletion final : TakeStorage::WorkObserver
{
    void stepDone (std::size_t samples) override
    {
        working = true;

        if (deleting)
            samplesAfterDeletionBegan += samples;
    }

    std::atomic<bool> working { false };
    std::atomic<bool> deleting { false };
    std::atomic<std::size_t> samplesAfterDeletionBegan { 0 };
};

TEST (TakeStorage, DeletedEngineDoesNotWaitForTheReplacementOfALongTake)
{
    WorkAfterDeletion work;
    auto rig = std::make_unique<RecordingEngine>();
    const auto& take = rig->engine.bankAL;

    // A take of over 20 s at 48 kHz: its replacement is about 40 MB to prepare.
    while (take.size() < 1000000)
    {
        rig->recordUntilGrowthIsRequested();
        rig->waitForStorageThread();
    }

    rig->engine.takeStorage.observeWork (&work);
    rig->recordUntilGrowthIsRequested();
    const auto replacementSamples = 2 * 2 * take.size();

    while (! work.working)
        std::this_thread::yield();

    work.deleting = true;
    rig.reset();

    // The thread stops within a step or two; what it had prepared is freed (the leak check of the
    // AddressSanitizer build sees to that).
    EXPECT_LT (work.samplesAfterDeletionBegan, replacementSamples / 8);
}
} // namespace
