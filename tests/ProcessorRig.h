#pragma once

#include "TarvixAudioProcessor.h"

#include <vector>

// The host's transport as the processor sees it through its play head.
struct FakePlayHead : public juce::AudioPlayHead
{
    bool playing = false;
    int64_t time = 0;
    bool hasPosition = true;

    juce::Optional<PositionInfo> getPosition() const override
    {
        if (! hasPosition)
            return {};

        PositionInfo info;
        info.setIsPlaying (playing);
        info.setTimeInSamples (time);
        return info;
    }
};

// A processor in a minimal host: one play head, blocks built from per-channel signals.
struct ProcessorRig
{
    TarvixAudioProcessor processor;
    FakePlayHead playHead;
    juce::MidiBuffer midi;

    ProcessorRig() { processor.setPlayHead (&playHead); }

    // Distinct, easily recognised samples: the main input's left and right, and the side-chain's.
    static double mainLeft (int64_t t)       { return 0.001 * (double) (t % 997) + 0.1; }
    static double mainRight (int64_t t)      { return -mainLeft (t); }
    static double sidechainLeft (int64_t t)  { return 0.5 + 0.0001 * (double) (t % 991); }
    static double sidechainRight (int64_t t) { return -sidechainLeft (t); }

    // A block as the host lays it out for the current buses, filled with the signals above at host time `time`.
    juce::AudioBuffer<double> makeBlock (int numFrames, int64_t time) const
    {
        const int mainChannels = processor.getChannelCountOfBus (true, 0);
        const int sidechainChannels = processor.getChannelCountOfBus (true, 1);
        const int numChannels = juce::jmax (mainChannels + sidechainChannels, processor.getTotalNumOutputChannels());
        juce::AudioBuffer<double> block (numChannels, numFrames);
        block.clear();

        for (int i = 0; i < numFrames; ++i)
        {
            const auto t = time + i;

            for (int c = 0; c < mainChannels; ++c)
                block.setSample (c, i, c == 0 ? mainLeft (t) : mainRight (t));

            for (int c = 0; c < sidechainChannels; ++c)
                block.setSample (mainChannels + c, i, c == 0 ? sidechainLeft (t) : sidechainRight (t));
        }

        return block;
    }

    // Runs one block at the play head's time with the play head's state; the host's time then moves on.
    juce::AudioBuffer<double> runBlock (int numFrames = 64)
    {
        auto block = makeBlock (numFrames, playHead.time);
        processor.processBlock (block, midi);

        if (playHead.playing)
            playHead.time += numFrames;

        return block;
    }

    void hostPlays (int64_t from)
    {
        playHead.playing = true;
        playHead.time = from;
    }

    void hostStops()
    {
        playHead.playing = false;
    }

    bool setLayout (const juce::AudioChannelSet& main, const juce::AudioChannelSet& sidechain)
    {
        auto layout = processor.getBusesLayout();
        layout.inputBuses.getReference (0) = main;
        layout.outputBuses.getReference (0) = main;
        layout.inputBuses.getReference (1) = sidechain;
        return processor.setBusesLayout (layout);
    }
};
