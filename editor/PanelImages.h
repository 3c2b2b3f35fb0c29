#pragma once

#include <juce_graphics/juce_graphics.h>

// The panel picture and its lamps, decoded from the embedded PNG data. The image cache keys them by
// the data's address, so every editor of the module shares one decoded copy of each.
namespace PanelImages
{
juce::Image panel();
juce::Image powerLamp();
juce::Image takeLamp (int bank);
juce::Image selectedLamp (int bank);
juce::Image flatKeyLamp();
juce::Image recordLamp();
juce::Image playLamp();
juce::Image stopLamp();
} // namespace PanelImages
