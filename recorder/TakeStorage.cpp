#include "TakeStorage.h"

#include <algorithm>
#include <chrono>
#include <iterator>
#include <new>

namespace
{
// The thread's long work goes in steps of this many samples (1 MiB: a few milliseconds of copying or
// page touching even on a busy machine), looking for the stop request after each.
constexpr std::size_t stepSamples = std::size_t { 1 } << 17;

// The thread keeps copying the frames recorded meanwhile until no more than this many are left for
// the owner to append when it takes the replacement over.
constexpr std::size_t framesLeftForOwner = 2048;

// How soon the thread tries again for a first block that memory was too short for.
constexpr std::chrono::milliseconds firstBlockRetryInterval { 250 };

void release (std::vector<double>& samples)
{
    std::vector<double>().swap (samples);
}
} // namespace

TakeStorage::TakeStorage()
    : helper ([this] { run(); })
{
}

TakeStorage::~TakeStorage()
{
    stopRequested.store (true, std::memory_order_release);
    wakeUp.post();
    helper.join();
}

//==============================================================================
// The owner's side.

void TakeStorage::startTake (std::vector<double>& left, std::vector<double>& right)
{
    forgetGrowth();
    handOverOrRelease (left, right);
    growthFailed = false;

    if (firstBlockReady.load (std::memory_order_acquire))
    {
        left.swap (firstBlock.left);
        right.swap (firstBlock.right);
        firstBlockReady.store (false, std::memory_order_release);
    }

    // For the next take's first block, or another try at this one's.
    wakeUp.post();
}

bool TakeStorage::append (std::vector<double>& left, std::vector<double>& right, double l, double r)
{
    takeOverReplacement (left, right);

    const bool full = left.size() == left.capacity() || right.size() == right.capacity();

    if (full && ! growNow (left, right))
        return false;

    left.push_back (l);
    right.push_back (r);

    if (! jobStale)
        framesRecorded.store (left.size(), std::memory_order_release);

    requestGrowthWhenDue (left, right);
    return true;
}

bool TakeStorage::handOver (std::vector<double>& left, std::vector<double>& right)
{
    if (left.capacity() == 0 && right.capacity() == 0)
        return true;

    const bool growthSource = left.data() == job.sourceLeft;

    // A replacement prepared from this storage has lost its take.
    if (growthSource)
        jobStale = true;

    if (growthSource && jobState.load (std::memory_order_acquire) == requested)
    {
        // The thread may be copying from this storage right now: it goes with the job, and the thread
        // frees it once it is done.
        job.parked.left.swap (left);
        job.parked.right.swap (right);

        auto expected = static_cast<int> (requested);

        if (jobState.compare_exchange_strong (expected, parked, std::memory_order_acq_rel, std::memory_order_acquire))
        {
            wakeUp.post();
            return true;
        }

        // The thread finished first, so nothing reads it any more.
        left.swap (job.parked.left);
        right.swap (job.parked.right);
    }

    const auto written = retiredWritten.load (std::memory_order_relaxed);

    if (written - retiredFreed.load (std::memory_order_acquire) == retiredSlots)
        return false;

    auto& slot = retired[written % retiredSlots];
    slot.left.swap (left);
    slot.right.swap (right);
    retiredWritten.store (written + 1, std::memory_order_release);
    wakeUp.post();
    return true;
}

void TakeStorage::forgetGrowth()
{
    jobStale = true;

    if (jobState.load (std::memory_order_acquire) == ready)
        closeJob();
}

void TakeStorage::takeOverReplacement (std::vector<double>& left, std::vector<double>& right)
{
    if (jobState.load (std::memory_order_acquire) != ready)
        return;

    auto& replacement = job.replacement;

    if (! jobStale)
    {
        if (replacement.left.capacity() == 0)
        {
            growthFailed = true;
        }
        else
        {
            const auto since = static_cast<std::ptrdiff_t> (replacement.left.size());
            replacement.left.insert (replacement.left.end(), std::next (left.begin(), since), left.end());
            replacement.right.insert (replacement.right.end(), std::next (right.begin(), since), right.end());
            left.swap (replacement.left);
            right.swap (replacement.right);
        }
    }

    closeJob();
}

// The job's replacement, or the storage it replaced, goes back to the thread.
void TakeStorage::closeJob()
{
    handOverOrRelease (job.replacement.left, job.replacement.right);
    jobState.store (idle, std::memory_order_release);
}

void TakeStorage::requestGrowthWhenDue (const std::vector<double>& left, const std::vector<double>& right)
{
    const auto frames = left.size();

    if (growthFailed || frames * 4 < left.capacity() * 3 || jobState.load (std::memory_order_acquire) != idle)
        return;

    job.sourceLeft = left.data();
    job.sourceRight = right.data();
    job.sourceFrames = frames;
    job.capacity = frames * 2;
    framesRecorded.store (frames, std::memory_order_relaxed);
    jobStale = false;
    jobState.store (requested, std::memory_order_release);
    wakeUp.post();
}

// The thread has fallen behind: grow as a plain vector would, but never free storage here that the
// thread may be reading.
bool TakeStorage::growNow (std::vector<double>& left, std::vector<double>& right)
{
    const auto capacity = left.capacity() == 0 ? firstBlockFrames : left.capacity() * 2;
    Pair grown;

    try
    {
        grown.left.reserve (capacity);
        grown.right.reserve (capacity);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }

    grown.left.assign (left.begin(), left.end());
    grown.right.assign (right.begin(), right.end());
    left.swap (grown.left);
    right.swap (grown.right);
    jobStale = true;
    growthFailed = false;
    handOverOrRelease (grown.left, grown.right);
    return true;
}

void TakeStorage::handOverOrRelease (std::vector<double>& left, std::vector<double>& right)
{
    if (! handOver (left, right))
    {
        release (left);
        release (right);
    }
}

bool TakeStorage::isHelperIdle() const
{
    const auto state = jobState.load (std::memory_order_acquire);

    return state != requested && state != parked
        && retiredFreed.load (std::memory_order_acquire) == retiredWritten.load (std::memory_order_acquire)
        && firstBlockReady.load (std::memory_order_acquire);
}

std::size_t TakeStorage::helperWakeUps() const
{
    return wakeUps.load (std::memory_order_relaxed);
}

void TakeStorage::observeWork (WorkObserver* observer)
{
    workObserver.store (observer, std::memory_order_release);
}

//==============================================================================
// The thread's side.

void TakeStorage::run()
{
    // The first block is the thread's first job.
    while (! stopping())
    {
        serve();

        // Memory may be back before the next take starts, which would otherwise have to grow on the
        // audio thread: a first block that could not be had is tried again without waiting for a job.
        if (firstBlockReady.load (std::memory_order_acquire))
            wakeUp.wait();
        else
            wakeUp.waitFor (firstBlockRetryInterval);

        wakeUps.fetch_add (1, std::memory_order_relaxed);
    }
}

void TakeStorage::serve()
{
    freeRetired();

    const auto state = jobState.load (std::memory_order_acquire);

    if (state == requested)
        prepareReplacement();
    else if (state == parked)
        releaseParkedJob();

    if (! firstBlockReady.load (std::memory_order_acquire))
        prepareFirstBlock();

    freeRetired();
}

bool TakeStorage::stopping() const
{
    return stopRequested.load (std::memory_order_acquire);
}

// Fills `samples` with the first `frames` of `source` in storage of `capacity`, touching every page
// so that the audio thread takes no page fault in it. False when cut short by the stop request: what
// was prepared is then left for the destructor to free.
bool TakeStorage::prepare (std::vector<double>& samples, const double* source, std::size_t frames, std::size_t capacity)
{
    samples.reserve (capacity);

    if (! copyInSteps (samples, source, source + frames))
        return false;

    while (samples.size() < capacity)
    {
        const auto step = std::min (stepSamples, capacity - samples.size());
        samples.resize (samples.size() + step);

        if (! stepDone (step))
            return false;
    }

    samples.resize (frames);
    return true;
}

// Appends the samples from `from` to `to`, within the storage's capacity.
bool TakeStorage::copyInSteps (std::vector<double>& samples, const double* from, const double* to)
{
    while (from != to)
    {
        const auto step = std::min (stepSamples, static_cast<std::size_t> (to - from));
        samples.insert (samples.end(), from, from + step);
        from += step;

        if (! stepDone (step))
            return false;
    }

    return true;
}

// False when the thread is to stop.
bool TakeStorage::stepDone (std::size_t samples)
{
    if (auto* observer = workObserver.load (std::memory_order_acquire))
        observer->stepDone (samples);

    return ! stopping();
}

void TakeStorage::prepareReplacement()
{
    try
    {
        auto& replacement = job.replacement;

        if (! prepare (replacement.left, job.sourceLeft, job.sourceFrames, job.capacity)
            || ! prepare (replacement.right, job.sourceRight, job.sourceFrames, job.capacity))
            return;

        // Catch up with the take: the owner publishes how far it has recorded into this storage, and
        // stops publishing once the take has left it.
        for (auto copied = job.sourceFrames;;)
        {
            const auto recorded = framesRecorded.load (std::memory_order_acquire);

            if (recorded <= copied + framesLeftForOwner)
                break;

            if (! copyInSteps (replacement.left, job.sourceLeft + copied, job.sourceLeft + recorded)
                || ! copyInSteps (replacement.right, job.sourceRight + copied, job.sourceRight + recorded))
                return;

            copied = recorded;
        }
    }
    catch (const std::bad_alloc&)
    {
        // An empty replacement tells the owner to grow by itself.
        job.replacement = {};
    }

    auto expected = static_cast<int> (requested);

    if (! jobState.compare_exchange_strong (expected, ready, std::memory_order_acq_rel, std::memory_order_acquire))
        releaseParkedJob();
}

void TakeStorage::releaseParkedJob()
{
    job.replacement = {};
    job.parked = {};
    jobState.store (idle, std::memory_order_release);
}

void TakeStorage::prepareFirstBlock()
{
    try
    {
        if (prepare (firstBlock.left, nullptr, 0, firstBlockFrames) && prepare (firstBlock.right, nullptr, 0, firstBlockFrames))
            firstBlockReady.store (true, std::memory_order_release);
    }
    catch (const std::bad_alloc&)
    {
        // Tried again shortly; a take that starts meanwhile starts from nothing and grows by itself.
    }
}

void TakeStorage::freeRetired()
{
    const auto written = retiredWritten.load (std::memory_order_acquire);

    for (auto freed = retiredFreed.load (std::memory_order_relaxed); freed != written; ++freed)
    {
        auto& slot = retired[freed % retiredSlots];
        release (slot.left);
        release (slot.right);
        retiredFreed.store (freed + 1, std::memory_order_release);
    }
}
