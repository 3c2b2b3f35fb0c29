#pragma once

// The plug-in's VST3 component state, read and handed back directly, as hosts do.

#include "Vst3Interfaces.h"

#include <string>

Steinberg::Vst::IComponent& componentOf (juce::AudioPluginInstance& plugin);

std::string componentStateOf (juce::AudioPluginInstance& plugin);

// Some hosts hand over a stream that tells its size, others one that can only be read to its end;
// the framework's wrapper reads the two differently.
enum class StreamKind { sized, unsized };

void setComponentState (juce::AudioPluginInstance& plugin, const std::string& state, StreamKind kind);
