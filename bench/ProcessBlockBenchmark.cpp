#include "BenchRig.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace
{
using Clock = std::chrono::steady_clock;

// Blocks are timed in batches, so the clock's own cost stays small beside a block's copy.
constexpr int blocksPerBatch = 16;

// A take in the recording cost benchmark restarts after this many blocks, which bounds its memory.
constexpr int blocksPerBenchTake = 2048;

template <typename Operation>
double secondsFor (Operation&& operation)
{
    const auto start = Clock::now();

    for (int i = 0; i < blocksPerBatch; ++i)
        operation();

    return std::chrono::duration<double> (Clock::now() - start).count();
}

template <typename Sample>
void copyBlock (const juce::AudioBuffer<Sample>& source, juce::AudioBuffer<Sample>& destination)
{
    for (int channel = 0; channel < source.getNumChannels(); ++channel)
        std::copy_n (source.getReadPointer (channel), source.getNumSamples(), destination.getWritePointer (channel));

    benchmark::ClobberMemory();
}

// processBlock's cost per frame, beside the cost of plainly copying the same block in the same run.
template <typename Sample>
void processBlockCost (benchmark::State& state, Transport transport)
{
    Rig<Sample> rig (transport);
    juce::AudioBuffer<Sample> copyTarget (rig.block.getNumChannels(), blockFrames);
    double processSeconds = 0.0;
    double copySeconds = 0.0;
    int blocksInTake = 0;

    for (auto _ : state)
    {
        if (transport == Transport::recording && blocksInTake >= blocksPerBenchTake)
        {
            rig.restartTake();
            blocksInTake = 0;
        }

        const auto batchSeconds = secondsFor ([&] { rig.processNextBlock(); });
        copySeconds += secondsFor ([&] { copyBlock (rig.block, copyTarget); });
        processSeconds += batchSeconds;
        blocksInTake += blocksPerBatch;
        state.SetIterationTime (batchSeconds);
    }

    const auto frames = static_cast<double> (state.iterations()) * blocksPerBatch * blockFrames;
    state.counters["ns_per_frame"] = processSeconds * 1.0e9 / frames;
    state.counters["copy_ns_per_frame"] = copySeconds * 1.0e9 / frames;
    state.counters["vs_copy"] = processSeconds / copySeconds;
}

template <typename Sample>
void registerCosts (const char* form)
{
    const std::pair<const char*, Transport> transports[] = { { "PassThrough", Transport::passThrough },
                                                             { "Recording", Transport::recording },
                                                             { "Playback", Transport::playback } };

    for (const auto& [name, transport] : transports)
        benchmark::RegisterBenchmark ((std::string ("ProcessBlock") + form + "/" + name).c_str(),
                                      processBlockCost<Sample>, transport)
            ->UseManualTime();
}

// The worst block of a 30-minute take at 48 kHz: blocks arrive at a steady pace, as from a host,
// only faster than real time so the run stays short, on a thread of real-time priority where the
// system allows it, as hosts run their audio. Every growth of the take falls in this run. The same
// run passing the audio through shows what the machine itself adds to a block.
constexpr int realTimeSpeedUp = 10;

class PacedBlocks final : public juce::Thread
{
public:
    explicit PacedBlocks (Transport transport) : juce::Thread ("Paced blocks"), rig (transport) {}

    void run() override
    {
        constexpr int64_t blocks = 30LL * 60 * sampleRate / blockFrames;
        const auto blockPeriod = std::chrono::duration_cast<Clock::duration> (
            std::chrono::duration<double> (static_cast<double> (blockFrames) / sampleRate / realTimeSpeedUp));
        auto nextBlock = Clock::now();

        for (int64_t i = 0; i < blocks; ++i)
        {
            const auto start = Clock::now();
            rig.processNextBlock();
            const auto seconds = std::chrono::duration<double> (Clock::now() - start).count();

            worstSeconds = std::max (worstSeconds, seconds);
            totalSeconds += seconds;
            nextBlock += blockPeriod;
            std::this_thread::sleep_until (nextBlock);
        }

        meanSeconds = totalSeconds / static_cast<double> (blocks);
        recordedToTheEnd = rig.processor->engine->takeLength (0) == blocks * blockFrames;
    }

    Rig<float> rig;
    double worstSeconds = 0.0;
    double totalSeconds = 0.0;
    double meanSeconds = 0.0;
    bool recordedToTheEnd = false;
};

void worstBlock (benchmark::State& state, Transport transport)
{
    for (auto _ : state)
    {
        PacedBlocks recording (transport);

        // The plug-in has existed for a moment when the host starts.
        std::this_thread::sleep_for (std::chrono::milliseconds (200));

        const bool realTimePriority = recording.startRealtimeThread ({});

        if (! realTimePriority)
            recording.startThread();

        recording.waitForThreadToExit (-1);

        if (transport == Transport::recording && ! recording.recordedToTheEnd)
            state.SkipWithError ("the take did not record to the end");

        state.SetIterationTime (recording.totalSeconds);
        state.counters["worst_block_ms"] = recording.worstSeconds * 1.0e3;
        state.counters["mean_block_us"] = recording.meanSeconds * 1.0e6;
        state.counters["budget_ms"] = 1.0e3 * blockFrames / sampleRate;
        state.counters["real_time_speed_up"] = realTimeSpeedUp;
        state.counters["real_time_priority"] = realTimePriority ? 1 : 0;
    }
}

const bool registered = [] {
    registerCosts<double> ("Double");
    registerCosts<float> ("Float");

    const std::pair<const char*, Transport> pacedRuns[] = { { "WorstBlockWhileRecording30MinTake", Transport::recording },
                                                            { "WorstBlockWhilePassingThrough30Min", Transport::passThrough } };

    for (const auto& [name, transport] : pacedRuns)
        benchmark::RegisterBenchmark (name, worstBlock, transport)
            ->Iterations (1)
            ->UseManualTime()
            ->Unit (benchmark::kMillisecond);
    return true;
}();
} // namespace
