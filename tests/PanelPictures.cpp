/*
 * Builds the reference images the lamp tests compare with: the panel picture and each lamp,
 * decoded from embedded PNG data, together with the panel position where the lamp is drawn.
 * showsLamp and showsPicture compare a rendered frame with these references pixel by pixel,
 * skipping pixels that are not fully opaque, and saveForViewing writes a frame to a folder named
 * by a build definition.
 */
#include "PanelPictures.h"

#include "TarvixImages.h"

namespace
{
juce::Image decoded (const char* png, int size)
{
    // ImageCache returns an invalid image when the data can't be decoded, and showsLamp treats an
    // invalid lamp as not shown.
    return juce::ImageCache::getFromMemory (png, size);
}

// Top-left points of the four bank keys, shared by the take and selected lamps of each bank.
const juce::Point<int> bankPositions[] { { 326, 52 }, { 388, 52 }, { 451, 52 }, { 513, 52 } };
} // namespace

juce::Image panelPicture() { return decoded (TarvixImages::panelPng, TarvixImages::panelPngSize); }

Lamp Lamps::power()     { return { "POWER", decoded (TarvixImages::powerLampPng, TarvixImages::powerLampPngSize), { 59, 52 } }; }
// SIDECHAIN and DELETE use one flat-key image placed at two positions.
Lamp Lamps::sidechain() { return { "SIDECHAIN", decoded (TarvixImages::flatKeyLampPng, TarvixImages::flatKeyLampPngSize), { 161, 122 } }; }
Lamp Lamps::deleteKey() { return { "DELETE", decoded (TarvixImages::flatKeyLampPng, TarvixImages::flatKeyLampPngSize), { 224, 122 } }; }
Lamp Lamps::record()    { return { "RECORD", decoded (TarvixImages::recordLampPng, TarvixImages::recordLampPngSize), { 597, 52 } }; }
Lamp Lamps::play()      { return { "PLAY", decoded (TarvixImages::playLampPng, TarvixImages::playLampPngSize), { 659, 52 } }; }
Lamp Lamps::stop()      { return { "STOP", decoded (TarvixImages::stopLampPng, TarvixImages::stopLampPngSize), { 722, 52 } }; }

// bank must be 0 to 3; it indexes the arrays directly.
Lamp Lamps::take (int bank)
{
    const std::pair<const char*, int> pngs[] {
        { TarvixImages::bankATakeLampPng, TarvixImages::bankATakeLampPngSize },
        { TarvixImages::bankBTakeLampPng, TarvixImages::bankBTakeLampPngSize },
        { TarvixImages::bankCTakeLampPng, TarvixImages::bankCTakeLampPngSize },
        { TarvixImages::bankDTakeLampPng, TarvixImages::bankDTakeLampPngSize } };
    const char* names[] { "take A", "take B", "take C", "take D" };
    return { names[bank], decoded (pngs[bank].first, pngs[bank].second), bankPositions[bank] };
}

Lamp Lamps::selected (int bank)
{
    const std::pair<const char*, int> pngs[] {
        { TarvixImages::bankASelectedLampPng, TarvixImages::bankASelectedLampPngSize },
        { TarvixImages::bankBSelectedLampPng, TarvixImages::bankBSelectedLampPngSize },
        { TarvixImages::bankCSelectedLampPng, TarvixImages::bankCSelectedLampPngSize },
        { TarvixImages::bankDSelectedLampPng, TarvixImages::bankDSelectedLampPngSize } };
    const char* names[] { "selected A", "selected B", "selected C", "selected D" };
    return { names[bank], decoded (pngs[bank].first, pngs[bank].second), bankPositions[bank] };
}

std::vector<Lamp> Lamps::everyPlace()
{
    // One lamp per place that can light; the bank places carry the take lamps, and the selected
    // lamps sharing those places are left out.
    return { power(), take (0), take (1), take (2), take (3), sidechain(), deleteKey(), record(), play(), stop() };
}

// Compares only fully opaque lamp pixels, by exact colour, with the frame at position plus offset:
// for PLAY at (659,52), lamp pixel (0,0) is checked against frame pixel (659,52).
bool showsLamp (const juce::Image& frame, const Lamp& lamp)
{
    if (! lamp.image.isValid())
        return false;

    for (int y = 0; y < lamp.image.getHeight(); ++y)
    {
        for (int x = 0; x < lamp.image.getWidth(); ++x)
        {
            const auto pixel = lamp.image.getPixelAt (x, y);

            if (pixel.isOpaque() && frame.getPixelAt (lamp.position.x + x, lamp.position.y + y) != pixel)
                return false;
        }
    }

    return true;
}

// area is in frame coordinates, and the picture pixel at the same coordinates is the reference;
// pixels of the picture that are not fully opaque are skipped.
bool showsPicture (const juce::Image& frame, juce::Rectangle<int> area)
{
    const auto picture = panelPicture();

    for (int y = area.getY(); y < area.getBottom(); ++y)
    {
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto pixel = picture.getPixelAt (x, y);

            if (pixel.isOpaque() && frame.getPixelAt (x, y) != pixel)
                return false;
        }
    }

    return true;
}

void saveForViewing (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (TARVIX_PANEL_VIEW_DIR);
    // Makes sure the folder exists before the file is opened in it.
    folder.createDirectory();

    const auto file = folder.getChildFile (name + ".png");
    // juce::FileOutputStream writes after any existing content, so the old file is deleted first
    // to keep only the new PNG.
    file.deleteFile();

    juce::FileOutputStream stream (file);
    juce::PNGImageFormat().writeImageToStream (image, stream);
}
