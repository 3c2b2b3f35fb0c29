#pragma once

#include <random>
#include <vector>

// Channels of distinct noise, so an output can be traced back to the one input it came from.
template <typename Sample>
std::vector<std::vector<Sample>> noiseChannels (int numChannels, int numFrames, unsigned seed)
{
    std::mt19937 generator (seed);
    std::uniform_real_distribution<Sample> distribution (-1, 1);
    std::vector<std::vector<Sample>> channels ((size_t) numChannels, std::vector<Sample> ((size_t) numFrames));

    for (auto& channel : channels)
        for (auto& sample : channel)
            sample = distribution (generator);

    return channels;
}
