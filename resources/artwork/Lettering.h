#pragma once

#include <juce_graphics/juce_graphics.h>

// The plate's lettering: bold sans-serif outlines sized by cap height, so labels sit on whole pixels.
class Lettering
{
public:
    enum class Width { atMostTheBox, theBox };

    Lettering();

    // Fills text in the current colour, centred in capBox with its baseline on the box's bottom edge and
    // capitals as tall as the box. The text is narrowed to fit the box's width (or widened to fill it) and
    // leans by slant, the horizontal shift per pixel of height.
    void draw (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> capBox, float slant = 0.0f,
               Width width = Width::atMostTheBox) const;

    // The same for small capitals: capital letters as tall as the box, the others as capitals smallRatio as tall.
    void drawSmallCapitals (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> capBox, float smallRatio) const;

private:
    juce::Font fontFor (float capHeight) const;

    juce::Typeface::Ptr typeface;
    float capHeightPerFontHeight = 0.0f;
};
