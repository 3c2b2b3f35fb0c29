#pragma once

#include "KeyArt.h"

// A lamp image: the lit form of one key of the plate, named as the plug-in embeds it.
struct Lamp
{
    juce::String name;
    Key key;
    KeyFinish finish;
};

// The front plate with every control unlit, and the lamps that light those controls.
class PanelArt
{
public:
    explicit PanelArt (const Lettering& fonts) : lettering (fonts), keys (fonts) {}

    juce::Image drawPanel() const;
    juce::Image drawLamp (const Lamp& lamp) const;

    static std::vector<Lamp> lamps();

private:
    void drawPlate (juce::Graphics& g, juce::Rectangle<int> bounds) const;
    void drawLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> capBox) const;
    void drawKeyInWell (juce::Graphics& g, const Key& key, const KeyFinish& finish) const;
    void drawSignalFlow (juce::Graphics& g) const;
    void drawTag (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box) const;
    void drawSelector (juce::Graphics& g, float sidechainY, float inputY, juce::Point<float> pivot) const;
    void drawMakerLogo (juce::Graphics& g) const;
    void drawProductLogo (juce::Graphics& g) const;

    const Lettering& lettering;
    KeyArt keys;
};
