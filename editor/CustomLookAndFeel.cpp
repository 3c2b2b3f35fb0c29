/*
 * Paints the button's face alone, ignoring its image, overlay colour, opacity and state.
 */
#include "CustomLookAndFeel.h"

void CustomLookAndFeel_NoticationBtn::drawImageButton (juce::Graphics& g, juce::Image*,
                                                       int, int, int, int,
                                                       const juce::Colour&, float, juce::ImageButton&)
{
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    g.setColour (juce::Colour (0xffff0000));
    g.fillEllipse (0.0f, 0.0f, 24.0f, 24.0f);

    juce::Path exclamationMark;
    // Both bars are 4 wide, from x 10 to 14, so they are centred on the 24-unit disc; the stem
    // spans y 4 to 14 and the dot y 17 to 21.
    exclamationMark.addRectangle (10.0f, 4.0f, 4.0f, 10.0f);
    exclamationMark.addRectangle (10.0f, 17.0f, 4.0f, 4.0f);

    g.setColour (juce::Colour (0xffffffff));
    g.fillPath (exclamationMark);
}
