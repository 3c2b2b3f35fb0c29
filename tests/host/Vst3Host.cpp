/*
 * Wraps the framework's VST3PluginFormat. describe scans the hosted path for plug-in types, and
 * load creates an instance of the first of them. HostPlayHead reports a transport at 120 BPM and
 * counts how often the plug-in asks for it.
 */
#include "Vst3Host.h"

namespace
{
// What the framework's hosting takes: the bundle, where it finds the library itself, or on Windows the
// 64-bit library inside it.
juce::String hostedPath (const juce::String& bundlePath)
{
   #if JUCE_WINDOWS
    const juce::File bundle (bundlePath);
    // For example, a bundle "X.vst3" becomes "X.vst3/Contents/x86_64-win/X.vst3".
    return bundle.getChildFile ("Contents/x86_64-win").getChildFile (bundle.getFileName()).getFullPathName();
   #else
    return bundlePath;
   #endif
}
} // namespace

Vst3Host::Vst3Host (const juce::String& bundlePath) : bundle (hostedPath (bundlePath)) {}

juce::OwnedArray<juce::PluginDescription> Vst3Host::describe()
{
    juce::OwnedArray<juce::PluginDescription> descriptions;
    format.findAllTypesForFile (descriptions, bundle);
    return descriptions;
}

std::unique_ptr<juce::AudioPluginInstance> Vst3Host::load (double sampleRate, int blockSize)
{
    const auto descriptions = describe();

    // A path with no plug-in types gives a null instance.
    if (descriptions.isEmpty())
        return {};

    juce::String error;
    return format.createInstanceFromDescription (*descriptions.getFirst(), sampleRate, blockSize, error);
}

juce::Optional<juce::AudioPlayHead::PositionInfo> HostPlayHead::getPosition() const
{
    // queries is mutable so this const override can count the requests a test checks.
    ++queries;
    PositionInfo info;
    info.setIsPlaying (playing);
    info.setTimeInSamples (timeInSamples);
    info.setTimeInSeconds ((double) timeInSamples / 48000.0);
    info.setBpm (120.0);
    return info;
}
