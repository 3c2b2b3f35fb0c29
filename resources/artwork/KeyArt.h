#pragma once

#include "Lettering.h"

// A control printed on the plate. The panel draws it unlit; its lamp is the same control drawn lit, so
// outline and symbol come from one routine and a lamp covers the printed control exactly.
struct Key
{
    enum class Symbol { none, letter, recordDot, playTriangle, stopSquare, powerBar };

    juce::Rectangle<int> area;
    Symbol symbol = Symbol::none;
    juce::String letter = {};
};

// The colours of one state of a key: its face, the rim around it, and whether it is lit.
struct KeyFinish
{
    juce::Colour face, rim;
    bool lit = false;
    juce::Colour powerBar = {};
};

class KeyArt
{
public:
    explicit KeyArt (const Lettering& fonts) : lettering (fonts) {}

    // Draws key at its area, with a soft edge that blends into whatever lies beneath.
    void draw (juce::Graphics& g, const Key& key, const KeyFinish& finish) const;

private:
    void drawSymbol (juce::Graphics& g, const Key& key, const KeyFinish& finish, juce::Rectangle<float> face) const;

    const Lettering& lettering;
};
