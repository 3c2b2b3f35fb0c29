/*
 * Stress-tests the processor by running audio blocks on one thread while panel keys are pressed at
 * random on this one, for a stereo sidechain and then for none. The audio thread varies block
 * size, sample type and transport, and records whether any output sample is not finite. pressKeys
 * keeps going until the audio thread sets `done` after its last block. Once that thread is joined,
 * every bank must have left and right takes of equal size, and a bank marked as holding data must
 * have a positive take length.
 */
#include "ProcessorRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

namespace
{
// The host's audio thread: blocks of both precisions under a transport that starts, stops and jumps.
void runAudio (ProcessorRig& rig, int numBlocks, std::atomic<bool>& done, std::atomic<bool>& allFinite)
{
    // A fixed seed repeats each thread's sequence of choices from run to run, though not how the
    // two threads interleave.
    juce::Random random (1);
    juce::AudioBuffer<float> floatBlock;

    for (int n = 0; n < numBlocks; ++n)
    {
        const auto choice = random.nextInt (100);

        // Of 100 choices, 0–2 (3%) toggle playing and 3–4 (2%) jump back by up to 3999 samples,
        // clamped so time never goes below 0.
        if (choice < 3)
            rig.playHead.playing = ! rig.playHead.playing;
        else if (choice < 5)
            rig.playHead.time = juce::jmax<int64_t> (0, rig.playHead.time - random.nextInt (4000));

        // From 1 to 256 frames, never zero.
        const int numFrames = 1 + random.nextInt (256);
        auto block = rig.makeBlock (numFrames, rig.playHead.time);

        if (random.nextBool())
        {
            rig.processor.processBlock (block, rig.midi);
        }
        else
        {
            // The float path copies in, processes and copies back, so the check below reads
            // `block` on either path.
            floatBlock.makeCopyOf (block);
            rig.processor.processBlock (floatBlock, rig.midi);
            block.makeCopyOf (floatBlock);
        }

        for (int c = 0; c < block.getNumChannels(); ++c)
            for (int i = 0; i < numFrames; ++i)
                if (! std::isfinite (block.getSample (c, i)))
                    allFinite = false;

        // Time moves only while playing: at 1000, a 200-frame block leaves it at 1200.
        if (rig.playHead.playing)
            rig.playHead.time += numFrames;
    }

    // Set only after the last block, so the key thread runs for the whole of processing.
    done = true;
}

// The message thread: the panel's keys, pressed at random.
void pressKeys (TarvixAudioProcessor& processor, const std::atomic<bool>& done)
{
    juce::Random random (2);

    while (! done)
    {
        // Cases 0 to 6 each press something; 7 presses nothing and only yields.
        switch (random.nextInt (8))
        {
            case 0: processor.record(); break;
            case 1: processor.play(); break;
            case 2: processor.stop(); break;
            case 3: processor.deleteBank(); break;
            case 4: processor.selectBank (random.nextInt (BankEngine::numBanks)); break;
            case 5:
                processor.power = ! processor.power;
                // Turning power off is followed by a stop.
                if (! processor.power)
                    processor.stop();
                break;
            case 6: processor.sidechainOn = ! processor.sidechainOn; break;
            default: break;
        }

        std::this_thread::yield();
    }
}
} // namespace

TEST (ConcurrencyStress, KeysPressedDuringProcessingKeepEveryTakeConsistent)
{
    for (const auto& sidechain : { juce::AudioChannelSet::stereo(), juce::AudioChannelSet::disabled() })
    {
        ProcessorRig rig;
        ASSERT_TRUE (rig.setLayout (juce::AudioChannelSet::stereo(), sidechain));

        std::atomic<bool> done { false }, allFinite { true };
        std::thread audio ([&] { runAudio (rig, 4000, done, allFinite); });
        // Runs on this thread while the audio thread processes, and returns once `done` is set.
        pressKeys (rig.processor, done);
        audio.join();

        EXPECT_TRUE (allFinite);

        // The audio thread has been joined, so nothing else reads or writes the engine here.
        for (int32_t bank = 0; bank < BankEngine::numBanks; ++bank)
        {
            auto& engine = *rig.processor.engine;
            EXPECT_EQ (engine.leftTake (bank).size(), engine.rightTake (bank).size());

            if (rig.processor.bankHasData[bank])
            {
                EXPECT_GT (engine.takeLength (bank), 0);
            }
        }
    }
}
