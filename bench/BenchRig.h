#pragma once

#include "TarvixAudioProcessor.h"

#include <memory>

constexpr int blockFrames = 512;
constexpr int sampleRate = 48000;

class BenchPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (playing);
        info.setTimeInSamples (time);
        return info;
    }

    bool playing = true;
    int64_t time = 0;
};

enum class Transport { passThrough, recording, playback };

// A processor on a stereo main bus (side-chain off) with a host that plays on.
template <typename Sample>
struct Rig
{
    explicit Rig (Transport transport)
    {
        processor->getBus (true, 1)->enable (false);
        processor->setPlayHead (&playHead);
        processor->prepareToPlay (sampleRate, blockFrames);

        juce::Random random (1);

        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            for (int i = 0; i < blockFrames; ++i)
                block.setSample (channel, i, static_cast<Sample> (random.nextDouble() * 2.0 - 1.0));

        if (transport != Transport::passThrough)
            processor->record();

        if (transport == Transport::playback)
        {
            // Ten seconds of take, then the host stops (clearing the latch) and plays it from the start.
            for (int i = 0; i < 10 * sampleRate / blockFrames; ++i)
                processNextBlock();

            processor->stop();
            playHead.playing = false;
            processNextBlock();
            playHead.playing = true;
            playHead.time = 0;
        }
    }

    void processNextBlock()
    {
        processor->processBlock (block, midi);
        playHead.time += blockFrames;
    }

    void restartTake()
    {
        processor->stop();
        processor->record();
    }

    // Held by pointer, so that a benchmark can time its deletion.
    std::unique_ptr<TarvixAudioProcessor> processor = std::make_unique<TarvixAudioProcessor>();
    BenchPlayHead playHead;
    juce::AudioBuffer<Sample> block { 2, blockFrames };
    juce::MidiBuffer midi;
};

