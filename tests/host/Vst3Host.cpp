#include "Vst3Host.h"

Vst3Host::Vst3Host (const juce::String& bundlePath) : bundle (bundlePath) {}

juce::OwnedArray<juce::PluginDescription> Vst3Host::describe()
{
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile (descriptions, bundle);
    return descriptions;
}

std::unique_ptr<juce::AudioPluginInstance> Vst3Host::load (double sampleRate, int blockSize)
{
    const auto descriptions = describe();

    if (descriptions.isEmpty())
        return {};

    juce::String error;
    return format.createInstanceFromDescription (*descriptions.getFirst(), sampleRate, blockSize, error);
}

juce::Optional<juce::AudioPlayHead::PositionInfo> HostPlayHead::getPosition() const
{
    ++queries;
    PositionInfo info;
    info.setIsPlaying (playing);
    info.setTimeInSamples (timeInSamples);
    info.setTimeInSeconds ((double) timeInSamples / 48000.0);
    info.setBpm (120.0);
    return info;
}
