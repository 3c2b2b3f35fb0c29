#pragma once

#include "TakeStorage.h"

#include <atomic>
#include <cstdint>
#include <vector>

// The recorder itself: four memory banks (A to D) of stereo takes, and the per-frame logic that
// records into the selected bank while the host plays and plays a take back placed on the host's
// timeline. It knows nothing of buses, play heads or the panel: the caller hands it everything.
class BankEngine
{
public:
    static constexpr int numBanks = 4;

    BankEngine() = default;

    void processSample (double inL, double inR,
                        double* outL, double* outR,
                        bool recordArmed,
                        bool transportActive,
                        bool hostPlaying,
                        int64_t blockTime,
                        int32_t bank,
                        const std::atomic<bool>* bankHasData,
                        bool mono);

    // Empties a bank's take, handing its storage to the storage thread to free. False when that
    // thread cannot take it now: the take is then left in place for the caller to release.
    bool discardTake (int32_t bank);

    std::vector<double>& leftTake (int32_t bank);
    std::vector<double>& rightTake (int32_t bank);
    int64_t takeLength (int32_t bank) const;

    int64_t position = 0;
    bool recording = false;
    bool playing = false;
    int64_t lastRecordTime = 0;
    int64_t bankStartTime[numBanks] = { 0, 0, 0, 0 };
    bool stopLatch = false;
    bool paused = false;

    std::vector<double> bankAL, bankAR, bankBL, bankBR, bankCL, bankCR, bankDL, bankDR;

    std::vector<double>* currentL = nullptr;
    std::vector<double>* currentR = nullptr;

    // Set when the take being recorded could not grow; the caller then ends the take as STOP would.
    bool takeCannotGrow = false;

    // Obtains and releases take memory away from the audio thread. Declared after the takes, so its
    // thread has stopped before they are released.
    TakeStorage takeStorage;
};
