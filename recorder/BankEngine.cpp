/*
 * Maps each bank index to its pair of take vectors and runs the recorder one frame at a time.
 * While the host plays with recording armed, it appends the input to the selected bank's take.
 * Otherwise, when that bank holds data, it plays the take back from the point that matches the
 * host's time. blockTime is the same for every frame of a block, so a playback start is placed
 * once per block at most.
 */
#include "BankEngine.h"

#include <cstddef>

namespace
{
using Take = std::vector<double> BankEngine::*;
// Indexed by bank 0 to 3 for A to D; the bank must stay below numBanks, as nothing here checks it.
constexpr Take leftTakes[BankEngine::numBanks] = { &BankEngine::bankAL, &BankEngine::bankBL, &BankEngine::bankCL, &BankEngine::bankDL };
constexpr Take rightTakes[BankEngine::numBanks] = { &BankEngine::bankAR, &BankEngine::bankBR, &BankEngine::bankCR, &BankEngine::bankDR };
} // namespace

std::vector<double>& BankEngine::leftTake (int32_t bank)   { return this->*leftTakes[bank]; }
std::vector<double>& BankEngine::rightTake (int32_t bank)  { return this->*rightTakes[bank]; }

int64_t BankEngine::takeLength (int32_t bank) const
{
    // A take's length is its left channel's, since both channels grow frame by frame together.
    return static_cast<int64_t> ((this->*leftTakes[bank]).size());
}

bool BankEngine::discardTake (int32_t bank)
{
    return takeStorage.handOver (leftTake (bank), rightTake (bank));
}

void BankEngine::processSample (double inL, double inR,
                                double* outL, double* outR,
                                bool recordArmed,
                                bool transportActive,
                                bool hostPlaying,
                                int64_t blockTime,
                                int32_t bank,
                                const std::atomic<bool>* bankHasData,
                                bool mono)
{
    double l = inL;
    double r = inR;

    currentL = &leftTake (bank);
    currentR = &rightTake (bank);

    if (hostPlaying && recordArmed)
    {
        if (! recording)
        {
            recording = true;
            // The take's place on the host timeline, used later to line playback up with it.
            bankStartTime[bank] = blockTime;
            position = 0;
            takeStorage.startTake (*currentL, *currentR);
        }

        if (takeStorage.append (*currentL, *currentR, inL, inR))
        {
            ++position;
            lastRecordTime = blockTime;
        }
        else
        {
            takeCannotGrow = true;
        }
    }
    else if (! recording)
    {
        takeStorage.forgetGrowth();
    }

    const auto length = static_cast<int64_t> (currentL->size());

    if (! stopLatch && ! recording && (transportActive || hostPlaying || paused) && bankHasData[bank].load (std::memory_order_relaxed))
    {
        if (! playing)
        {
            playing = true;
            // A take begun at 48000 with the host now at 60000 starts at frame 12000. A host
            // before the take's start, or past its end (say 12000 into a 10000-frame take), starts
            // it from frame 0.
            auto p = blockTime - bankStartTime[bank];

            if (p < 0)
                p = 0;

            if (p >= length)
                p = 0;

            position = p;
        }

        // While paused the input passes through, yet the position still advances and wraps.
        if (! paused)
        {
            l = (*currentL)[static_cast<std::size_t> (position)];
            r = (*currentR)[static_cast<std::size_t> (position)];
        }

        if (++position >= length)
            position = 0;
    }

    *outL = l;

    // In mono only the left output is written.
    if (! mono)
        *outR = r;
}
