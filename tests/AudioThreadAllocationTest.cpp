#include "ProcessorRig.h"
#include "WaitUntil.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <limits>
#include <new>
#include <thread>

// Every allocation and free of this test program goes through these, so the ones made on the audio
// thread while it is inside processBlock can be counted, and large allocations made to fail.
namespace
{
thread_local bool insideProcessBlock = false;
std::atomic<long> audioThreadAllocations { 0 };
std::atomic<long> audioThreadFrees { 0 };

// While failing, allocations of at least failAllocationsFrom bytes fail, on any thread.
std::atomic<std::size_t> failAllocationsFrom { std::numeric_limits<std::size_t>::max() };
std::atomic<long> failedAllocations { 0 };

void failAllocations (std::size_t fromBytes)
{
    failedAllocations = 0;
    failAllocationsFrom = fromBytes;
}

void stopFailingAllocations()
{
    failAllocationsFrom = std::numeric_limits<std::size_t>::max();
}

void* allocate (std::size_t size, std::size_t alignment)
{
    if (insideProcessBlock)
        ++audioThreadAllocations;

    if (size >= failAllocationsFrom.load())
    {
        ++failedAllocations;
        return nullptr;
    }

    const auto rounded = (std::max<std::size_t> (size, 1) + alignment - 1) / alignment * alignment;
    return alignment <= alignof (std::max_align_t) ? std::malloc (rounded) : std::aligned_alloc (alignment, rounded);
}

void deallocate (void* memory)
{
    if (memory != nullptr && insideProcessBlock)
        ++audioThreadFrees;

    std::free (memory);
}
} // namespace

void* operator new (std::size_t size)
{
    if (auto* memory = allocate (size, alignof (std::max_align_t)))
        return memory;

    throw std::bad_alloc();
}

void* operator new (std::size_t size, std::align_val_t alignment)
{
    if (auto* memory = allocate (size, static_cast<std::size_t> (alignment)))
        return memory;

    throw std::bad_alloc();
}

void* operator new (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size, alignof (std::max_align_t)); }
void* operator new[] (std::size_t size) { return operator new (size); }
void* operator new[] (std::size_t size, std::align_val_t alignment) { return operator new (size, alignment); }
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept { return allocate (size, alignof (std::max_align_t)); }
void operator delete (void* memory) noexcept { deallocate (memory); }
void operator delete (void* memory, std::size_t) noexcept { deallocate (memory); }
void operator delete (void* memory, std::align_val_t) noexcept { deallocate (memory); }
void operator delete (void* memory, std::size_t, std::align_val_t) noexcept { deallocate (memory); }
void operator delete[] (void* memory) noexcept { deallocate (memory); }
void operator delete[] (void* memory, std::size_t) noexcept { deallocate (memory); }
void operator delete[] (void* memory, std::align_val_t) noexcept { deallocate (memory); }
void operator delete[] (void* memory, std::size_t, std::align_val_t) noexcept { deallocate (memory); }

namespace
{
constexpr int blockFrames = 512;

// A host that hands the processor blocks whose frame at host time t carries t on the left and -t on
// the right, and waits between blocks until the processor's storage thread has done its work, as the
// real time between blocks lets it.
template <typename Sample>
struct CountingHost : ProcessorRig
{
    juce::AudioBuffer<Sample> block { 4, blockFrames };

    CountingHost() { block.clear(); }

    bool storageThreadSettles() const
    {
        return waitUntil ([this] { return processor.engine->takeStorage.isHelperIdle(); },
                          10.0, [] { std::this_thread::sleep_for (std::chrono::microseconds (100)); });
    }

    void runBlock()
    {
        EXPECT_TRUE (storageThreadSettles()) << "the block runs all the same";

        for (int i = 0; i < blockFrames; ++i)
        {
            const auto t = static_cast<Sample> (playHead.time + i);
            block.setSample (0, i, t);
            block.setSample (1, i, -t);
        }

        insideProcessBlock = true;
        processor.processBlock (block, midi);
        insideProcessBlock = false;

        if (playHead.playing)
            playHead.time += blockFrames;
    }

    void runBlocks (int count)
    {
        for (int i = 0; i < count; ++i)
            runBlock();
    }

    ::testing::AssertionResult bankAHoldsFramesFrom (int64_t start, int64_t frames) const
    {
        const auto& left = processor.engine->bankAL;
        const auto& right = processor.engine->bankAR;

        if (left.size() != static_cast<size_t> (frames) || right.size() != left.size())
            return ::testing::AssertionFailure() << "sizes " << left.size() << " and " << right.size();

        for (size_t i = 0; i < left.size(); ++i)
            if (left[i] != static_cast<double> (start + (int64_t) i) || right[i] != -left[i])
                return ::testing::AssertionFailure() << "frame " << i << " holds " << left[i] << ", " << right[i];

        return ::testing::AssertionSuccess();
    }
};

template <typename Sample>
class AudioThreadAllocation : public ::testing::Test
{
};

using SampleTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE (AudioThreadAllocation, SampleTypes);

TYPED_TEST (AudioThreadAllocation, RecordingAndPlayingAcrossGrowthStepsAllocateAndFreeNothing)
{
    CountingHost<TypeParam> host;
    host.runBlock(); // the first block sizes the processor's own scratch buffer
    audioThreadAllocations = 0;
    audioThreadFrees = 0;

    // A take long enough to outgrow its first block several times.
    constexpr int takeBlocks = 1200;
    host.hostPlays (0);
    host.processor.record();
    host.runBlocks (takeBlocks);
    host.processor.stop();
    EXPECT_GT (host.processor.engine->bankAL.capacity(), 8 * TakeStorage::firstBlockFrames);
    EXPECT_TRUE (host.bankAHoldsFramesFrom (0, takeBlocks * blockFrames));

    // Manual playback, once a host stop has cleared the latch.
    host.hostStops();
    host.runBlock();
    host.processor.play();
    host.runBlocks (200);
    EXPECT_TRUE (host.processor.engine->playing);

    // A new take in the same bank discards the long one at its first frame.
    host.processor.stop();
    host.hostPlays (1000000);
    host.processor.record();
    host.runBlocks (10);
    host.processor.stop();
    EXPECT_TRUE (host.bankAHoldsFramesFrom (1000000, 10 * blockFrames));

    EXPECT_EQ (audioThreadAllocations.load(), 0);
    EXPECT_EQ (audioThreadFrees.load(), 0);
}

TEST (AudioThreadAllocationFailure, TakeThatCannotGrowEndsAsStopEndsItAndKeepsItsFrames)
{
    CountingHost<double> host;
    host.runBlock(); // the storage thread has the first block ready

    // From now on nothing larger than the first block can be obtained, on any thread.
    failAllocations ((TakeStorage::firstBlockFrames + 1) * sizeof (double));
    host.hostPlays (0);
    host.processor.record();
    host.runBlocks (2 * TakeStorage::firstBlockFrames / blockFrames);
    stopFailingAllocations();

    EXPECT_FALSE (host.processor.engine->recording);
    EXPECT_FALSE (host.processor.recordArmed);
    EXPECT_TRUE (host.processor.bankHasData[0]);
    EXPECT_TRUE (host.bankAHoldsFramesFrom (0, TakeStorage::firstBlockFrames));
}

TEST (AudioThreadAllocationFailure, FirstBlockThatMemoryWasShortForIsReadyAgainBeforeTheNextTake)
{
    CountingHost<double> host;
    host.runBlock(); // the storage thread has the first block ready
    auto& storage = host.processor.engine->takeStorage;

    // A take starts in the ready block; the storage thread's next first block cannot be had.
    failAllocations (TakeStorage::firstBlockFrames * sizeof (double));
    host.hostPlays (0);
    host.processor.record();
    host.runBlock();
    host.processor.stop();
    host.hostStops();

    // While memory stays short, the thread tries again now and then, without spinning.
    ASSERT_TRUE (waitUntil ([] { return failedAllocations > 0; }));
    const auto wakeUpsBefore = storage.helperWakeUps();
    std::this_thread::sleep_for (std::chrono::milliseconds (1500));
    const auto wakeUps = storage.helperWakeUps() - wakeUpsBefore;
    EXPECT_GE (wakeUps, 2u);
    EXPECT_LE (wakeUps, 30u);

    // Once memory is back, the block is ready without a take having to ask for it.
    stopFailingAllocations();
    EXPECT_TRUE (host.storageThreadSettles());

    // The next take starts in it, allocating nothing on the audio thread.
    audioThreadAllocations = 0;
    host.hostPlays (0);
    host.processor.record();
    host.runBlocks (4);
    host.processor.stop();
    EXPECT_EQ (audioThreadAllocations.load(), 0);
    EXPECT_EQ (host.processor.engine->bankAL.capacity(), TakeStorage::firstBlockFrames);
    EXPECT_TRUE (host.bankAHoldsFramesFrom (0, 4 * blockFrames));
}
} // namespace
