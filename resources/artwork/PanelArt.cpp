/*
 * Paints the 850 by 156 panel plate and the lamp images that overlay it. Every key is a fixed
 * rectangle in plate pixels: drawPanel draws each one unlit in a recessed well, and lamps pairs
 * the same keys with lit finishes, which drawLamp renders into an image the size of the key.
 * drawPanel works in layers, plate first, then grain over the whole image, then dividers, labels,
 * keys, the signal-flow diagram and the logos, so the grain marks only the plate and not what is
 * printed on it.
 */
#include "PanelArt.h"

namespace
{
const juce::Colour plateFace { 0xffc4c2bc };
const juce::Colour plateInk { 0xff2a2a2c };
const juce::Colour accentRed { 0xffc72120 };

// Leaves lit false and the power bar colour at its default, which only power switches read.
const KeyFinish unlitKey { juce::Colour (0xffbdbfc3), juce::Colour (0xff2b2c2e) };
const KeyFinish unlitPowerSwitch { juce::Colour (0xff3f3f41), juce::Colour (0xff0c0c0d), false, juce::Colour (0xff77777a) };

const Key powerSwitch { { 59, 52, 59, 48 }, Key::Symbol::powerBar };
const Key sidechainKey { { 161, 122, 55, 18 } };
const Key deleteKey { { 224, 122, 55, 18 } };
const Key recordKey { { 597, 52, 54, 55 }, Key::Symbol::recordDot };
const Key playKey { { 659, 52, 54, 55 }, Key::Symbol::playTriangle };
const Key stopKey { { 722, 52, 54, 55 }, Key::Symbol::stopSquare };

// Bank keys sit about 62 px apart, and their letters also name their lamp images.
const std::array<Key, 4> bankKeys { Key { { 326, 52, 54, 55 }, Key::Symbol::letter, "A" },
                                    Key { { 388, 52, 54, 55 }, Key::Symbol::letter, "B" },
                                    Key { { 451, 52, 54, 55 }, Key::Symbol::letter, "C" },
                                    Key { { 513, 52, 54, 55 }, Key::Symbol::letter, "D" } };

const juce::Colour darkRedRim { 0xff7e1f27 };
const juce::Colour darkOliveRim { 0xff6a6434 };
const juce::Colour greenRim { 0xff3b7a30 };

// A lit finish with no power bar colour, for every key but the power switch.
KeyFinish litKey (juce::uint32 face, juce::Colour rim)
{
    return { juce::Colour (face), rim, true };
}

// The top edge starts lean pixels to the right and the bottom edge ends lean pixels short, so both
// edges are width minus lean long and the shape leans right. A 46 px tag with lean 3 has 43 px
// edges.
juce::Path parallelogram (juce::Rectangle<float> box, float lean)
{
    juce::Path path;
    path.startNewSubPath (box.getX() + lean, box.getY());
    path.lineTo (box.getRight(), box.getY());
    path.lineTo (box.getRight() - lean, box.getBottom());
    path.lineTo (box.getX(), box.getBottom());
    path.closeSubPath();
    return path;
}

// Fine horizontal grain, like brushed and painted sheet metal.
void addGrain (juce::Image& image)
{
    // The fixed seed gives the same grain on every run, so the PNG stays the same.
    juce::Random random (0x7a5);
    juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readWrite);

    for (int y = 0; y < image.getHeight(); ++y)
    {
        // One shade per row plus noise per pixel makes horizontal streaks. The sum lies between -2
        // and 2, so a pixel changes by at most 0.024 brighter or darker.
        const auto rowShade = random.nextFloat() * 2.0f - 1.0f;

        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = pixels.getPixelColour (x, y);

            // Only fully opaque pixels change, so the soft corners and the transparent outside
            // keep their colour and alpha.
            if (pixel.getAlpha() == 255)
            {
                const auto shade = rowShade + random.nextFloat() * 2.0f - 1.0f;
                pixels.setPixelColour (x, y, shade > 0.0f ? pixel.brighter (shade * 0.012f)
                                                          : pixel.darker (-shade * 0.012f));
            }
        }
    }
}
} // namespace

// Twelve lamps in order: power, four take lamps, four selected lamps, then sidechain, record, play
// and stop. Each bank key appears twice with different finishes.
std::vector<Lamp> PanelArt::lamps()
{
    const auto take = litKey (0xffe2a1a5, darkRedRim);
    const auto selected = litKey (0xffe2ddba, darkOliveRim);

    // The power lamp keeps the unlit switch's face and rim, and only lit and the bar colour
    // differ, so just the bar and its glow change.
    std::vector<Lamp> result { { "powerLamp", powerSwitch,
                                 { unlitPowerSwitch.face, unlitPowerSwitch.rim, true, juce::Colour (0xfff93737) } } };

    for (size_t bank = 0; bank < bankKeys.size(); ++bank)
        result.push_back ({ "bank" + bankKeys[bank].letter + "TakeLamp", bankKeys[bank], take });

    for (size_t bank = 0; bank < bankKeys.size(); ++bank)
        result.push_back ({ "bank" + bankKeys[bank].letter + "SelectedLamp", bankKeys[bank], selected });

    result.push_back ({ "flatKeyLamp", sidechainKey, litKey (0xffdaa2a7, darkRedRim) });
    result.push_back ({ "recordLamp", recordKey, litKey (0xffe2b2a7, darkRedRim) });
    result.push_back ({ "playLamp", playKey, litKey (0xffb7e2a6, greenRim) });
    result.push_back ({ "stopLamp", stopKey, litKey (0xffe1dfba, darkOliveRim) });
    return result;
}

juce::Image PanelArt::drawLamp (const Lamp& lamp) const
{
    // A transparent image exactly the key's size, since the key's soft edge is drawn inside its
    // area.
    juce::Image image (juce::Image::ARGB, lamp.key.area.getWidth(), lamp.key.area.getHeight(), true);
    juce::Graphics g (image);
    // Drawn where the plate has the key, shifted by whole pixels: the same pixels as on the plate.
    g.setOrigin (-lamp.key.area.getPosition());
    keys.draw (g, lamp.key, lamp.finish);
    return image;
}

juce::Image PanelArt::drawPanel() const
{
    // Cleared to transparent, so the plate's rounded corners stay see-through.
    juce::Image image (juce::Image::ARGB, 850, 156, true);
    {
        // This Graphics sits in its own scope so the plate drawing is finished before addGrain
        // reads and rewrites the pixels.
        juce::Graphics g (image);
        drawPlate (g, image.getBounds());
    }
    addGrain (image);

    juce::Graphics g (image);

    // A dark line with a light line one pixel to its right reads as an engraved groove, and the
    // half-pixel x centres each 1 px line on one column.
    g.setColour (plateInk.withAlpha (0.22f));
    g.drawLine (130.5f, 14.0f, 130.5f, 142.0f);
    g.drawLine (582.5f, 24.0f, 582.5f, 132.0f);
    g.setColour (juce::Colours::white.withAlpha (0.45f));
    g.drawLine (131.5f, 14.0f, 131.5f, 142.0f);
    g.drawLine (583.5f, 24.0f, 583.5f, 132.0f);

    drawLabel (g, "POWER", { 70.0f, 37.0f, 36.0f, 8.0f });
    drawKeyInWell (g, powerSwitch, unlitPowerSwitch);
    drawMakerLogo (g);

    drawSignalFlow (g);

    drawLabel (g, "SIDECHAIN", { sidechainKey.area.getCentreX() - 36.0f, 108.0f, 72.0f, 7.0f });
    drawLabel (g, "DELETE", { deleteKey.area.getCentreX() - 30.0f, 108.0f, 60.0f, 7.0f });
    drawKeyInWell (g, sidechainKey, unlitKey);
    drawKeyInWell (g, deleteKey, unlitKey);

    drawLabel (g, "MEMORY BANK", { 409.0f, 37.0f, 74.0f, 8.0f });
    g.setColour (plateInk.withAlpha (0.7f));
    // Bracket arms on each side of the MEMORY BANK label, spanning the bank keys from x 328 to
    // 565, with short drops at both ends.
    g.drawLine (328.0f, 40.5f, 403.0f, 40.5f);
    g.drawLine (489.0f, 40.5f, 565.0f, 40.5f);
    g.drawLine (328.5f, 40.0f, 328.5f, 46.0f);
    g.drawLine (564.5f, 40.0f, 564.5f, 46.0f);

    for (const auto& key : bankKeys)
        drawKeyInWell (g, key, unlitKey);

    for (const auto* key : { &recordKey, &playKey, &stopKey })
        drawKeyInWell (g, *key, unlitKey);

    drawProductLogo (g);
    return image;
}

void PanelArt::drawPlate (juce::Graphics& g, juce::Rectangle<int> bounds) const
{
    // Inset by half a pixel for a soft outer edge.
    const auto plate = bounds.toFloat().reduced (0.5f);
    g.setGradientFill (juce::ColourGradient::vertical (plateFace.brighter (0.05f), plate.getY(),
                                                       plateFace.darker (0.05f), plate.getBottom()));
    g.fillRoundedRectangle (plate, 3.0f);

    // White at the top fades out by 20% of the height, stays clear until 80%, then darkens toward
    // the bottom.
    juce::ColourGradient edge (juce::Colours::white.withAlpha (0.7f), 0.0f, plate.getY(),
                               juce::Colours::black.withAlpha (0.35f), 0.0f, plate.getBottom(), false);
    edge.addColour (0.2, juce::Colours::transparentWhite);
    edge.addColour (0.8, juce::Colours::transparentBlack);
    g.setGradientFill (edge);
    g.drawRoundedRectangle (plate.reduced (0.5f), 3.0f, 1.0f);

    // Four slotted screw heads, each 17 by 9, over a white copy one pixel lower that reads as a
    // highlight below.
    for (const auto corner : { juce::Point<float> (7.0f, 7.0f), { 828.0f, 7.0f }, { 7.0f, 142.0f }, { 828.0f, 142.0f } })
    {
        const juce::Rectangle<float> slot (corner.x, corner.y, 17.0f, 9.0f);
        g.setColour (juce::Colours::white.withAlpha (0.6f));
        g.fillEllipse (slot.translated (0.0f, 1.0f));
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff1b1b1c), slot.getY(),
                                                           juce::Colour (0xff45443f), slot.getBottom()));
        g.fillEllipse (slot);
    }
}

void PanelArt::drawLabel (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> capBox) const
{
    g.setColour (plateInk);
    lettering.draw (g, text, capBox);
}

void PanelArt::drawKeyInWell (juce::Graphics& g, const Key& key, const KeyFinish& finish) const
{
    // The plate is cut out around each key: dark at the top of the cut, catching light at the bottom.
    const auto well = key.area.toFloat().expanded (2.0f);
    g.setGradientFill (juce::ColourGradient::vertical (plateFace.darker (0.45f), well.getY(),
                                                       plateFace.brighter (0.25f), well.getBottom()));
    g.fillRoundedRectangle (well, 5.0f);
    keys.draw (g, key, finish);
}

void PanelArt::drawSignalFlow (juce::Graphics& g) const
{
    const auto boxBounds = juce::Rectangle<float> (214.0f, 26.0f, 60.0f, 66.0f);
    const auto boxLean = 10.0f;
    // Gives the x of the box's slanted left edge at height y: 214 at the bottom (92), 224 at the
    // top (26), about 222.7 at y 34.5. The right edge lies 50 px (width minus lean) further right.
    const auto leftEdgeAt = [&] (float y) { return boxBounds.getX() + boxLean * (boxBounds.getBottom() - y) / boxBounds.getHeight(); };
    const auto rightEdgeAt = [&] (float y) { return leftEdgeAt (y) + boxBounds.getWidth() - boxLean; };

    g.setColour (plateInk);
    lettering.drawSmallCapitals (g, "Four-Bank Memory Recorder", { 186.0f, 13.0f, 136.0f, 6.0f }, 0.8f);

    struct Channel { juce::String side; float sidechainY, inputY; juce::Point<float> pivot; };

    for (const auto& channel : { Channel { "L", 25.5f, 40.5f, { 206.5f, 34.5f } },
                                 Channel { "R", 67.5f, 82.5f, { 206.5f, 76.5f } } })
    {
        drawTag (g, "SIDECHAIN " + channel.side, { 134.0f, channel.sidechainY - 5.5f, 46.0f, 11.0f });
        drawTag (g, "INPUT " + channel.side, { 134.0f, channel.inputY - 5.5f, 46.0f, 11.0f });
        drawSelector (g, channel.sidechainY, channel.inputY, channel.pivot);

        g.setColour (plateInk);
        // The wires run from the selector's pivot to the box's slanted left edge, and from its
        // right edge to x 285, just inside the output tag that starts at 283.
        g.drawLine (channel.pivot.x, channel.pivot.y, leftEdgeAt (channel.pivot.y), channel.pivot.y);
        g.drawLine (rightEdgeAt (channel.pivot.y), channel.pivot.y, 285.0f, channel.pivot.y);
        drawTag (g, "OUTPUT " + channel.side, { 283.0f, channel.pivot.y - 5.5f, 39.0f, 11.0f });
    }

    const auto box = parallelogram (boxBounds, boxLean);
    g.setGradientFill (juce::ColourGradient::vertical (plateInk.brighter (0.25f), boxBounds.getY(),
                                                       plateInk.darker (0.3f), boxBounds.getBottom()));
    g.fillPath (box);
    g.setColour (juce::Colours::white.withAlpha (0.25f));
    // The inner outline is inset 2 px on each side, and its lean is scaled by the lost height, 10
    // × 62 / 66, so its slanted sides run parallel to the outer ones.
    g.strokePath (parallelogram (boxBounds.reduced (2.0f), boxLean * (boxBounds.getHeight() - 4.0f) / boxBounds.getHeight()),
                  juce::PathStrokeType (0.8f));

    g.setColour (plateFace.brighter (0.2f));
    lettering.draw (g, "TX-4", { boxBounds.getX() + 6.0f, 51.0f, boxBounds.getWidth() - 10.0f, 13.0f }, 0.15f);
    lettering.draw (g, "MEMORY", { boxBounds.getX() + 6.0f, 68.0f, boxBounds.getWidth() - 14.0f, 5.0f }, 0.15f);
}

void PanelArt::drawTag (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> box) const
{
    constexpr float lean = 3.0f;
    g.setColour (plateInk);
    g.strokePath (parallelogram (box.reduced (0.5f), lean), juce::PathStrokeType (1.0f));
    // Text 5 px tall is centred in the tag with 4 px of margin on each side.
    lettering.draw (g, text, { box.getX() + 4.0f, box.getCentreY() - 2.5f, box.getWidth() - 8.0f, 5.0f }, 0.25f);
}

void PanelArt::drawSelector (juce::Graphics& g, float sidechainY, float inputY, juce::Point<float> pivot) const
{
    constexpr float contactX = 189.0f, contactRadius = 2.2f;
    g.setColour (plateInk);
    g.drawLine (180.0f, sidechainY, contactX - contactRadius, sidechainY);
    g.drawLine (180.0f, inputY, contactX - contactRadius, inputY);
    // The sidechain contact is filled and the input contact is a ring.
    g.fillEllipse (juce::Rectangle<float> (contactRadius * 2.0f, contactRadius * 2.0f).withCentre ({ contactX, sidechainY }));
    g.drawEllipse (juce::Rectangle<float> (contactRadius * 2.0f, contactRadius * 2.0f).withCentre ({ contactX, inputY }), 1.0f);
    g.fillEllipse (juce::Rectangle<float> (4.0f, 4.0f).withCentre (pivot));

    // The lever rests on the input contact.
    const juce::Line<float> lever (pivot, { contactX + contactRadius, inputY - 1.0f });
    g.drawLine (lever, 1.4f);
}

void PanelArt::drawMakerLogo (juce::Graphics& g) const
{
    // A row of level bars, mirrored about its middle like a waveform, over the maker's name.
    constexpr std::array<float, 15> heights { 2, 4, 6, 8, 6, 4, 8, 10, 8, 4, 6, 8, 6, 4, 2 };
    constexpr float barWidth = 2.0f, pitch = 3.0f, middle = 117.0f;
    // Centres the row on x 88: fifteen bars at a 3 px pitch span 3 × 15 - 1 = 44 px, so the first
    // starts at 66 and the last ends at 110.
    const auto left = 88.0f - (pitch * (float) heights.size() - 1.0f) * 0.5f;

    g.setColour (accentRed);

    for (size_t bar = 0; bar < heights.size(); ++bar)
        g.fillRect (juce::Rectangle<float> (left + pitch * (float) bar, middle - heights[bar] * 0.5f, barWidth, heights[bar]));

    g.setColour (plateInk);
    lettering.draw (g, "VARNO-AUDIO", { 49.0f, 125.0f, 78.0f, 8.0f });
}

void PanelArt::drawProductLogo (juce::Graphics& g) const
{
    constexpr float slant = 0.2f;
    g.setColour (plateInk);
    // theBox stretches or narrows the word to fill the full 110 px.
    lettering.draw (g, "Tarvix", { 690.0f, 10.0f, 110.0f, 20.0f }, slant, Lettering::Width::theBox);

    g.setColour (accentRed);
    // A lean of 0.2 × 5 = 1 px over the 5 px height matches the text's slant.
    g.fillPath (parallelogram ({ 689.0f, 33.0f, 111.0f, 5.0f }, slant * 5.0f));
}
