#pragma once

#include "WakeUpSemaphore.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

// Where a take's memory comes from and where it goes, so that recording never stalls the audio thread
// on an allocation, a copy of a whole take or the release of one.
//
// A thread of its own works ahead: it keeps a first block ready for the next take and, once a take has
// filled three quarters of its storage, prepares a replacement twice the take's length that already
// holds the frames recorded so far, with every page touched. The owner takes a replacement over by
// appending the few frames recorded since and swapping, and hands every storage it drops back to that
// thread to be freed. When the thread has fallen behind, the owner grows the take itself.
//
// The thread sleeps until the owner hands it a job, so an idle engine costs nothing; only while memory
// is too short for the spare first block does it wake by itself now and then to try again. Its long work
// goes in steps of a few MB that each look for the stop request, so deleting the storage never waits
// for a replacement in progress: what was prepared so far is simply freed.
//
// The owner is one thread at a time (the audio thread, or a thread that excludes it); every member
// function except the constructor, the destructor, isHelperIdle, helperWakeUps and observeWork is the
// owner's. Nothing passes between the owner and the thread but through the atomics below and the
// semaphore that wakes the thread: the owner never waits.
class TakeStorage
{
public:
    // Every take starts in a block this large (about 1.4 s at 48 kHz); an idle engine holds one spare.
    static constexpr std::size_t firstBlockFrames = std::size_t { 1 } << 16;

    TakeStorage();
    ~TakeStorage();

    // Hands the pair's old storage over and gives it the ready first block.
    void startTake (std::vector<double>& left, std::vector<double>& right);

    // Appends a frame to the take being recorded; false when the take cannot grow.
    bool append (std::vector<double>& left, std::vector<double>& right, double l, double r);

    // Empties the pair, handing its storage to the thread to free. False when the thread cannot take
    // it now: the pair is then left as it was, for the caller to release.
    bool handOver (std::vector<double>& left, std::vector<double>& right);

    // No take is being recorded: any replacement under way is for nothing any more.
    void forgetGrowth();

    // Nothing is waiting for the thread: no replacement to prepare, nothing to free, a first block ready.
    bool isHelperIdle() const;

    // How often the thread has woken up since it started.
    std::size_t helperWakeUps() const;

    // Told on the thread of every step of its long work and the samples the step covered, so that a
    // test can see how much work follows a stop request.
    struct WorkObserver
    {
        virtual ~WorkObserver() = default;
        virtual void stepDone (std::size_t samples) = 0;
    };

    // The observer outlives the storage, or is set back to nullptr first.
    void observeWork (WorkObserver* observer);

private:
    struct Pair
    {
        std::vector<double> left, right;
    };

    // The replacement under way. Each state says who may touch the fields: the owner in idle and
    // ready, the thread in parked; in requested the thread reads the source and fills `replacement`,
    // while the owner may fill `parked` and then move the state on to parked.
    enum JobState : int { idle, requested, ready, parked };

    struct Job
    {
        const double* sourceLeft = nullptr;
        const double* sourceRight = nullptr;
        std::size_t sourceFrames = 0;
        std::size_t capacity = 0;
        Pair replacement;
        Pair parked;
    };

    void takeOverReplacement (std::vector<double>& left, std::vector<double>& right);
    void closeJob();
    void requestGrowthWhenDue (const std::vector<double>& left, const std::vector<double>& right);
    bool growNow (std::vector<double>& left, std::vector<double>& right);
    void handOverOrRelease (std::vector<double>& left, std::vector<double>& right);

    void run();
    void serve();
    bool stopping() const;
    bool prepare (std::vector<double>& samples, const double* source, std::size_t frames, std::size_t capacity);
    bool copyInSteps (std::vector<double>& samples, const double* from, const double* to);
    bool stepDone (std::size_t samples);
    void prepareReplacement();
    void releaseParkedJob();
    void prepareFirstBlock();
    void freeRetired();

    Job job;
    std::atomic<int> jobState { idle };
    bool jobStale = false;     // owner only: the take changed storage or ended since the request
    std::atomic<std::size_t> framesRecorded { 0 }; // the take's length, published while the job is current
    bool growthFailed = false; // owner only: the thread could not prepare for this storage

    Pair firstBlock;
    std::atomic<bool> firstBlockReady { false };

    // Storage dropped by the owner, waiting for the thread to free it: the owner writes, the thread frees.
    static constexpr std::size_t retiredSlots = 8;
    std::array<Pair, retiredSlots> retired;
    std::atomic<std::size_t> retiredWritten { 0 };
    std::atomic<std::size_t> retiredFreed { 0 };

    // Posted by the owner whenever it hands the thread a job, never per frame (a post may enter the
    // kernel to wake the thread), and by the destructor after its stop request. It counts, so a post
    // while the thread is busy wakes it again once it is done.
    WakeUpSemaphore wakeUp;
    std::atomic<bool> stopRequested { false };
    std::atomic<std::size_t> wakeUps { 0 };
    std::atomic<WorkObserver*> workObserver { nullptr };

    std::thread helper;
};
