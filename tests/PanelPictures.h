#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

// A lamp image and where the panel shows it.
struct Lamp
{
    const char* name;
    juce::Image image;
    juce::Point<int> position;

    juce::Rectangle<int> area() const { return image.getBounds() + position; }
};

juce::Image panelPicture();

namespace Lamps
{
Lamp power();
Lamp take (int bank);
Lamp selected (int bank);
Lamp sidechain();
Lamp deleteKey();
Lamp record();
Lamp play();
Lamp stop();

// Every place that can light, each with one of the lamps drawn there.
std::vector<Lamp> everyPlace();
} // namespace Lamps

// Every opaque pixel of the lamp is in the frame unchanged (its soft edge blends with the picture).
bool showsLamp (const juce::Image& frame, const Lamp&);

// The frame shows the panel picture unchanged over the whole area. The picture's soft outer edge is
// left out: each redraw blends it over the one before.
bool showsPicture (const juce::Image& frame, juce::Rectangle<int> area);

// Writes an image where a person can look at it after the test run.
void saveForViewing (const juce::Image&, const juce::String& name);
