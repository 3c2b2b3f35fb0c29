/*
 * Paints one key in layers: a soft-edged rim, a face inset by the rim width, a glow when lit, a
 * bevel, then the key's symbol. draw works out the geometry and passes the face rectangle to
 * drawSymbol, which picks the mark from the key's symbol. Letters go through the referenced
 * Lettering, so that object must outlive the KeyArt.
 */
#include "KeyArt.h"

namespace
{
const juce::Colour ink { 0xff151516 };

// The gradient spans the path's own bounds, so the top colour sits on the shape's top edge
// wherever the shape lies.
void fillVertical (juce::Graphics& g, const juce::Path& shape, juce::Colour top, juce::Colour bottom)
{
    const auto bounds = shape.getBounds();
    g.setGradientFill (juce::ColourGradient::vertical (top, bounds.getY(), bottom, bounds.getBottom()));
    g.fillPath (shape);
}

juce::Path roundedBox (juce::Rectangle<float> box, float radius)
{
    juce::Path path;
    path.addRoundedRectangle (box, radius);
    return path;
}

// A light top edge and a faint dark bottom edge, so a face reads as raised.
void drawBevel (juce::Graphics& g, juce::Rectangle<float> face, float radius)
{
    // White at the top fades to transparent by 45% of the height, then turns toward a faint black
    // at the bottom.
    juce::ColourGradient light (juce::Colours::white.withAlpha (0.6f), 0.0f, face.getY(),
                                juce::Colours::black.withAlpha (0.18f), 0.0f, face.getBottom(), false);
    light.addColour (0.45, juce::Colours::transparentWhite);
    g.setGradientFill (light);
    // Inset by half a pixel so the 1 px stroke lies inside the face's pixels.
    g.drawRoundedRectangle (face.reduced (0.5f), radius, 1.0f);
}
}

void KeyArt::draw (juce::Graphics& g, const Key& key, const KeyFinish& finish) const
{
    const auto isPowerSwitch = key.symbol == Key::Symbol::powerBar;
    const auto rimWidth = isPowerSwitch ? 4.5f : 3.0f;
    const auto area = key.area.toFloat();
    // The corner radius is capped at 4 px and at a fifth of the height: an 18 px sidechain key
    // gets 3.6, a 55 px bank key gets 4.
    const auto radius = juce::jmin (4.0f, area.getHeight() * 0.2f);

    // Half a pixel in: the outermost pixels are partly covered, which gives the soft edge.
    fillVertical (g, roundedBox (area.reduced (0.5f), radius), finish.rim.brighter (0.3f), finish.rim.darker (0.3f));

    const auto face = area.reduced (rimWidth);
    // Shrinking by half the rim width keeps the face's corners close to the rim's, with 1 px as
    // the floor: 4 - 1.5 = 2.5 on an ordinary key, 4 - 2.25 = 1.75 on the power switch.
    const auto faceRadius = juce::jmax (1.0f, radius - rimWidth * 0.5f);
    fillVertical (g, roundedBox (face, faceRadius), finish.face.brighter (0.08f), finish.face.darker (0.08f));

    // A radial highlight from the face centre, fading out at 60% of the face width. The power
    // switch is left out because its lit state shows only in its bar.
    if (finish.lit && ! isPowerSwitch)
    {
        g.setGradientFill ({ juce::Colours::white.withAlpha (0.3f), face.getCentre(),
                             juce::Colours::transparentWhite, face.getCentre().translated (face.getWidth() * 0.6f, 0.0f),
                             true });
        g.fillRoundedRectangle (face, faceRadius);
    }

    // The bevel comes after the glow so its edge lines stay on top.
    drawBevel (g, face, faceRadius);
    drawSymbol (g, key, finish, face);
}

void KeyArt::drawSymbol (juce::Graphics& g, const Key& key, const KeyFinish& finish, juce::Rectangle<float> face) const
{
    const auto centre = face.getCentre();

    switch (key.symbol)
    {
        case Key::Symbol::none:
            break;

        case Key::Symbol::letter:
        {
            constexpr float capHeight = 17.0f;
            // The baseline is rounded to a whole pixel so the letter's foot lands on a pixel row,
            // and the 40 px box is centred on the face.
            const auto baseline = std::round (centre.y + capHeight * 0.5f);
            g.setColour (ink);
            lettering.draw (g, key.letter, { centre.x - 20.0f, baseline - capHeight, 40.0f, capHeight });
            break;
        }

        case Key::Symbol::recordDot:
        {
            const auto dot = juce::Rectangle<float> (16.0f, 16.0f).withCentre (centre);
            g.setGradientFill ({ juce::Colour (0xffe2514b), dot.getTopLeft().translated (4.0f, 3.0f),
                                 juce::Colour (0xffa81b1b), dot.getBottomRight(), true });
            g.fillEllipse (dot);
            g.setColour (juce::Colour (0xffc72120).darker (0.6f).withAlpha (0.7f));
            g.drawEllipse (dot.reduced (0.4f), 0.8f);
            break;
        }

        case Key::Symbol::playTriangle:
        {
            juce::Path triangle;
            triangle.addTriangle (centre.x - 6.0f, centre.y - 8.0f, centre.x - 6.0f, centre.y + 8.0f,
                                  centre.x + 8.0f, centre.y);
            g.setColour (ink);
            g.fillPath (triangle.createPathWithRoundedCorners (1.5f));
            break;
        }

        case Key::Symbol::stopSquare:
            g.setColour (ink);
            g.fillRoundedRectangle (juce::Rectangle<float> (14.0f, 14.0f).withCentre (centre), 1.5f);
            break;

        case Key::Symbol::powerBar:
        {
            // The bar sits at a fixed offset from the key's top-left corner, not from the face
            // centre. On the power switch at (59, 52) it spans x 81 to 97 and y 61 to 65.
            const auto bar = juce::Rectangle<float> (22.0f, 9.0f, 16.0f, 4.0f) + key.area.getPosition().toFloat();

            // The shadow, in the bar's own colour, spreads 6 px and reads as a glow only when the
            // switch is lit.
            if (finish.lit)
                juce::DropShadow (finish.powerBar.withAlpha (0.8f), 6, {}).drawForRectangle (g, bar.toNearestInt());

            g.setGradientFill (juce::ColourGradient::vertical (finish.powerBar.brighter (0.2f), bar.getY(),
                                                               finish.powerBar.darker (0.2f), bar.getBottom()));
            g.fillRoundedRectangle (bar, 1.0f);
            break;
        }
    }
}
