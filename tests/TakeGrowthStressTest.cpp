#include "ProcessorRig.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

namespace
{
// The panel's keys pressed at random, at intervals that let takes outgrow their first block several
// times and then be stopped, replaced and deleted while the storage thread is preparing their growth.
void pressKeysAtRandom (TarvixAudioProcessor& processor, std::atomic<bool>& done)
{
    std::mt19937 random (11);

    while (! done)
    {
        switch (random() % 10)
        {
            case 0: case 1: case 2: processor.record(); break;
            case 3: processor.play(); break;
            case 4: processor.stop(); break;
            case 5: processor.stop(); processor.deleteBank(); break;
            case 6: processor.deleteBank(); break;
            case 7: processor.selectBank (static_cast<int32_t> (random() % BankEngine::numBanks)); break;
            case 8: processor.stop(); processor.record(); break;
            default: processor.sidechainOn = ! processor.sidechainOn.load(); break;
        }

        std::this_thread::sleep_for (std::chrono::microseconds (random() % 8000));
    }
}

TEST (TakeGrowthStress, KeysAtRandomWhileTakesGrowAndAreDeletedMidGrowth)
{
    ProcessorRig rig;
    rig.hostPlays (0);
    std::atomic<bool> done { false };
    std::thread keys (pressKeysAtRandom, std::ref (rig.processor), std::ref (done));

    juce::Random random (3);

    for (int n = 0; n < 8000; ++n)
    {
        const auto choice = random.nextInt (1000);

        if (choice < 3)
            rig.playHead.playing = ! rig.playHead.playing;
        else if (choice < 5)
            rig.playHead.time = juce::jmax<int64_t> (0, rig.playHead.time - random.nextInt (100000));

        rig.runBlock (512);

        // Blocks come at a pace, so the keys meet takes of every length.
        std::this_thread::sleep_for (std::chrono::microseconds (50));
    }

    done = true;
    keys.join();

    for (int32_t bank = 0; bank < BankEngine::numBanks; ++bank)
        EXPECT_EQ (rig.processor.engine->leftTake (bank).size(), rig.processor.engine->rightTake (bank).size());
}
} // namespace
