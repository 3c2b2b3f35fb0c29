// What idle instances of the built VST 2.4 library cost the machine: opened, prepared and resumed as a
// host with many tracks does, then left alone (no block processed, no editor, RECORD never armed).

#include "host/Vst2Host.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
constexpr int manyInstances = 100;
constexpr std::chrono::seconds window { 10 };

// Every thread of this process has settled before the window: the instances' first work is done.
constexpr std::chrono::seconds settling { 1 };

// Times a thread of this process gave up its core to wait: each is followed by one wake-up.
long long waitsOfAllThreads()
{
    long long waits = 0;

    for (const auto& task : std::filesystem::directory_iterator ("/proc/self/task"))
    {
        std::ifstream status (task.path() / "status");

        for (std::string line; std::getline (status, line);)
            if (line.rfind ("voluntary_ctxt_switches:", 0) == 0)
                waits += std::stoll (line.substr (line.find (':') + 1));
    }

    return waits;
}

double processCpuSeconds()
{
    timespec time {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double> (time.tv_sec) + static_cast<double> (time.tv_nsec) * 1.0e-9;
}

struct IdleCost
{
    double wakeUpsPerSecond = 0.0;
    double cpuPercent = 0.0; // of one core
};

IdleCost idleCost (int instances)
{
    std::vector<std::unique_ptr<Vst2Host>> hosts;

    for (int i = 0; i < instances; ++i)
    {
        hosts.push_back (std::make_unique<Vst2Host> (TARVIX_VST2_PLUGIN));
        hosts.back()->start (48000.0, 512, false);
    }

    std::this_thread::sleep_for (settling);
    const auto waitsBefore = waitsOfAllThreads();
    const auto cpuBefore = processCpuSeconds();
    std::this_thread::sleep_for (window);
    const auto seconds = std::chrono::duration<double> (window).count();

    return { static_cast<double> (waitsOfAllThreads() - waitsBefore) / seconds,
             (processCpuSeconds() - cpuBefore) * 100.0 / seconds };
}

// One idle instance, then many: what each instance beyond the first adds.
void idleInstances (benchmark::State& state)
{
    for (auto _ : state)
    {
        const auto one = idleCost (1);
        const auto many = idleCost (manyInstances);
        const auto added = static_cast<double> (manyInstances - 1);

        state.SetIterationTime (2.0 * std::chrono::duration<double> (window).count());
        state.counters["wake_ups_per_s_1"] = one.wakeUpsPerSecond;
        state.counters["wake_ups_per_s_100"] = many.wakeUpsPerSecond;
        state.counters["cpu_percent_1"] = one.cpuPercent;
        state.counters["cpu_percent_100"] = many.cpuPercent;
        state.counters["wake_ups_per_s_per_instance"] = (many.wakeUpsPerSecond - one.wakeUpsPerSecond) / added;
        state.counters["cpu_percent_per_instance"] = (many.cpuPercent - one.cpuPercent) / added;
    }
}

BENCHMARK (idleInstances)->Name ("IdleInstances")->Iterations (1)->UseManualTime()->Unit (benchmark::kSecond);
} // namespace
