#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The base of the plug-in's own look-and-feel classes: the framework's V3 look, unchanged.
struct CustomLookAndFeel : public juce::LookAndFeel_V3
{
};

// Draws the notification button as a red disc with a white exclamation mark, whatever the button's
// image, size or state.
struct CustomLookAndFeel_NoticationBtn : public CustomLookAndFeel
{
    void drawImageButton (juce::Graphics&, juce::Image*,
                          int imageX, int imageY, int imageW, int imageH,
                          const juce::Colour& overlayColour, float imageOpacity, juce::ImageButton&) override;
};
