#pragma once

#include <juce_graphics/juce_graphics.h>

// Turns text into outlines sized by cap height, so labels line up on whole pixels whatever the font's metrics.
class Lettering
{
public:
    enum class Weight { regular, bold };

    Lettering();

    // The text's outline with its baseline at y 0, starting at x 0, capitals capHeight pixels tall.
    juce::Path outline (const juce::String& text, float capHeight, Weight weight) const;

    // Small capitals: capital letters capHeight tall, the others as capitals smallRatio as tall.
    juce::Path smallCapitals (const juce::String& text, float capHeight, float smallRatio, Weight weight) const;

    enum class Width { atMostTheBox, theBox };

    // Centres text in box with its baseline on the box's bottom edge, narrowing it to fit the box's width
    // (or widening it to fill the box) and leaning it by slant (horizontal shift per pixel of height).
    static juce::Path fitted (juce::Path text, juce::Rectangle<float> box, float slant = 0.0f,
                              Width width = Width::atMostTheBox);

private:
    juce::Font fontFor (float capHeight, Weight weight) const;

    juce::Typeface::Ptr regular, bold;
    float capHeightPerFontHeight = 0.0f;
};
