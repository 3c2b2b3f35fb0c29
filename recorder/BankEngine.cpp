#include "BankEngine.h"

#include <cstddef>
#include <new>

namespace
{
void releaseStorage (std::vector<double>& samples)
{
    std::vector<double>().swap (samples);
}

using Take = std::vector<double> BankEngine::*;
constexpr Take leftTakes[BankEngine::numBanks] = { &BankEngine::bankAL, &BankEngine::bankBL, &BankEngine::bankCL, &BankEngine::bankDL };
constexpr Take rightTakes[BankEngine::numBanks] = { &BankEngine::bankAR, &BankEngine::bankBR, &BankEngine::bankCR, &BankEngine::bankDR };
} // namespace

std::vector<double>& BankEngine::leftTake (int32_t bank)   { return this->*leftTakes[bank]; }
std::vector<double>& BankEngine::rightTake (int32_t bank)  { return this->*rightTakes[bank]; }

int64_t BankEngine::takeLength (int32_t bank) const
{
    return static_cast<int64_t> ((this->*leftTakes[bank]).size());
}

void BankEngine::discardTake (int32_t bank)
{
    releaseStorage (leftTake (bank));
    releaseStorage (rightTake (bank));
}

bool BankEngine::appendFrame (double l, double r)
{
    // Both sides grow before either is written, so a failed growth never leaves them unequal.
    try
    {
        if (currentL->size() == currentL->capacity())
            currentL->reserve (currentL->empty() ? 1 : currentL->capacity() * 2);

        if (currentR->size() == currentR->capacity())
            currentR->reserve (currentR->empty() ? 1 : currentR->capacity() * 2);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }

    currentL->push_back (l);
    currentR->push_back (r);
    return true;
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
            bankStartTime[bank] = blockTime;
            position = 0;
            discardTake (bank);
        }

        if (appendFrame (inL, inR))
        {
            ++position;
            lastRecordTime = blockTime;
        }
        else
        {
            takeCannotGrow = true;
        }
    }

    const auto length = static_cast<int64_t> (currentL->size());

    if (! stopLatch && ! recording && (transportActive || hostPlaying || paused) && bankHasData[bank].load (std::memory_order_relaxed))
    {
        if (! playing)
        {
            playing = true;
            auto p = blockTime - bankStartTime[bank];

            if (p < 0)
                p = 0;

            if (p >= length)
                p = 0;

            position = p;
        }

        if (! paused)
        {
            l = (*currentL)[static_cast<std::size_t> (position)];
            r = (*currentR)[static_cast<std::size_t> (position)];
        }

        if (++position >= length)
            position = 0;
    }

    *outL = l;

    if (! mono)
        *outR = r;
}
