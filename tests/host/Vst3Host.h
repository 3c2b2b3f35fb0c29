#pragma once

// The framework's own VST3 hosting, as a host application uses it, for loading the built bundle.

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

class Vst3Host
{
public:
    explicit Vst3Host (const juce::String& bundlePath);

    juce::OwnedArray<juce::PluginDescription> describe();
    std::unique_ptr<juce::AudioPluginInstance> load (double sampleRate, int blockSize);

private:
    juce::VST3PluginFormat format;
    juce::String bundle;
};

// The host's transport, reaching the plug-in through the wrapper's process context.
class HostPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override;

    bool playing = false;
    juce::int64 timeInSamples = 0;
    mutable int queries = 0;
};
