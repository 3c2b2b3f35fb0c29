#include "BenchRig.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

// The shortest take deleted: past three minutes at 48 kHz, when its storage next passes three
// quarters and the engine's thread starts preparing a replacement twice its length.
constexpr std::size_t leastTakeFrames = std::size_t { 3 } * 60 * sampleRate;

void waitForStorageThread (Rig<float>& rig)
{
    while (! rig.processor->engine->takeStorage.isHelperIdle())
        std::this_thread::sleep_for (std::chrono::microseconds (100));
}

// Records, letting the engine's thread finish its work after every block, until the take is at least
// `leastFrames` long and its last block has asked for the take's next growth.
void recordUntilGrowthIsDue (Rig<float>& rig, std::size_t leastFrames)
{
    const auto& take = rig.processor->engine->leftTake (0);

    for (;;)
    {
        rig.processNextBlock();

        if (take.size() >= leastFrames && take.size() * 4 >= take.capacity() * 3)
            return;

        waitForStorageThread (rig);
    }
}

double secondsToDelete (Rig<float>& rig)
{
    const auto start = Clock::now();
    rig.processor.reset();
    return std::chrono::duration<double> (Clock::now() - start).count();
}

// Deleting a processor whose take has just asked to grow, beside deleting one holding a settled take
// of the same length: what the host's thread waits for when it removes an instance mid-take.
void deleteWhileTakeGrows (benchmark::State& state)
{
    double growingSeconds = 0.0;
    double settledSeconds = 0.0;
    std::size_t takeFrames = 0;

    for (auto _ : state)
    {
        {
            Rig<float> growing (Transport::recording);
            recordUntilGrowthIsDue (growing, leastTakeFrames);
            takeFrames = growing.processor->engine->leftTake (0).size();

            // Time enough for the thread to be well into the replacement, whether it is woken or polls.
            std::this_thread::sleep_for (std::chrono::milliseconds (10));
            growingSeconds += secondsToDelete (growing);
        }

        {
            Rig<float> settled (Transport::recording);
            recordUntilGrowthIsDue (settled, leastTakeFrames);
            settled.processor->stop();
            waitForStorageThread (settled);

            // A block after the take, so the replacement prepared for nothing is freed too.
            settled.processNextBlock();
            waitForStorageThread (settled);
            settledSeconds += secondsToDelete (settled);
        }

        state.SetIterationTime (growingSeconds + settledSeconds);
    }

    const auto runs = static_cast<double> (state.iterations());
    state.counters["take_minutes"] = static_cast<double> (takeFrames) / sampleRate / 60.0;
    state.counters["delete_growing_ms"] = growingSeconds * 1.0e3 / runs;
    state.counters["delete_settled_ms"] = settledSeconds * 1.0e3 / runs;
    state.counters["growing_vs_settled"] = growingSeconds / settledSeconds;
}

BENCHMARK (deleteWhileTakeGrows)->Name ("DeleteWhileTakeGrows")->Iterations (3)->UseManualTime()->Unit (benchmark::kMillisecond);
} // namespace
