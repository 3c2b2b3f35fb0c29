#include "BenchRig.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <unistd.h>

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

double residentBytes()
{
    std::ifstream statm ("/proc/self/statm");
    double sizePages = 0.0, residentPages = 0.0;
    statm >> sizePages >> residentPages;
    return residentPages * static_cast<double> (sysconf (_SC_PAGESIZE));
}

struct Deletion
{
    double seconds = 0.0;
    double freedBytes = 0.0;

    void time (Rig<float>& rig)
    {
        const auto residentBefore = residentBytes();
        const auto start = Clock::now();
        rig.processor.reset();
        seconds += std::chrono::duration<double> (Clock::now() - start).count();
        freedBytes += residentBefore - residentBytes();
    }

    double msPerGB() const { return seconds * 1.0e3 / (freedBytes * 1.0e-9); }
};

// Deleting a processor whose take has just asked to grow, beside deleting one holding a settled take
// of the same length: what the host's thread waits for when it removes an instance mid-take. The
// growing one holds more memory, the replacement as far as it was prepared, so each deletion's cost
// is also given per GB that it freed.
void deleteWhileTakeGrows (benchmark::State& state)
{
    Deletion growingDeletion, settledDeletion;
    std::size_t takeFrames = 0;

    for (auto _ : state)
    {
        {
            Rig<float> growing (Transport::recording);
            recordUntilGrowthIsDue (growing, leastTakeFrames);
            takeFrames = growing.processor->engine->leftTake (0).size();

            // Time enough for the thread to be into the replacement even on a busy machine
            // (`freed_growing_mb` shows how far it got).
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
            growingDeletion.time (growing);
        }

        {
            Rig<float> settled (Transport::recording);
            recordUntilGrowthIsDue (settled, leastTakeFrames);
            settled.processor->stop();
            waitForStorageThread (settled);

            // A block after the take, so the replacement prepared for nothing is freed too.
            settled.processNextBlock();
            waitForStorageThread (settled);
            settledDeletion.time (settled);
        }

        state.SetIterationTime (growingDeletion.seconds + settledDeletion.seconds);
    }

    const auto runs = static_cast<double> (state.iterations());
    state.counters["take_minutes"] = static_cast<double> (takeFrames) / sampleRate / 60.0;
    state.counters["delete_growing_ms"] = growingDeletion.seconds * 1.0e3 / runs;
    state.counters["delete_settled_ms"] = settledDeletion.seconds * 1.0e3 / runs;
    state.counters["growing_vs_settled"] = growingDeletion.seconds / settledDeletion.seconds;
    state.counters["freed_growing_mb"] = growingDeletion.freedBytes * 1.0e-6 / runs;
    state.counters["freed_settled_mb"] = settledDeletion.freedBytes * 1.0e-6 / runs;
    state.counters["growing_vs_settled_per_gb"] = growingDeletion.msPerGB() / settledDeletion.msPerGB();
}

BENCHMARK (deleteWhileTakeGrows)->Name ("DeleteWhileTakeGrows")->Iterations (3)->UseManualTime()->Unit (benchmark::kMillisecond);
} // namespace
