/*
 * Decodes each panel picture and lamp from its embedded PNG bytes through the image cache, with
 * one accessor per image. The bank lamps pick from four images by index, in the order A, B, C, D.
 */
#include "PanelImages.h"

#include "TarvixImages.h"

namespace
{
// The cache is looked up by the address of `png`, so a call for data already decoded and still
// held returns that copy without decoding again.
juce::Image fromMemory (const char* png, int size)
{
    return juce::ImageCache::getFromMemory (png, size);
}
} // namespace

juce::Image PanelImages::panel()       { return fromMemory (TarvixImages::panelPng, TarvixImages::panelPngSize); }
juce::Image PanelImages::powerLamp()   { return fromMemory (TarvixImages::powerLampPng, TarvixImages::powerLampPngSize); }
juce::Image PanelImages::flatKeyLamp() { return fromMemory (TarvixImages::flatKeyLampPng, TarvixImages::flatKeyLampPngSize); }
juce::Image PanelImages::recordLamp()  { return fromMemory (TarvixImages::recordLampPng, TarvixImages::recordLampPngSize); }
juce::Image PanelImages::playLamp()    { return fromMemory (TarvixImages::playLampPng, TarvixImages::playLampPngSize); }
juce::Image PanelImages::stopLamp()    { return fromMemory (TarvixImages::stopLampPng, TarvixImages::stopLampPngSize); }

// `bank` must be 0 to 3, giving A to D. It indexes both arrays unchecked, so the PNG and its size
// always come from the same slot.
juce::Image PanelImages::takeLamp (int bank)
{
    const char* const pngs[] { TarvixImages::bankATakeLampPng, TarvixImages::bankBTakeLampPng,
                               TarvixImages::bankCTakeLampPng, TarvixImages::bankDTakeLampPng };
    const int sizes[] { TarvixImages::bankATakeLampPngSize, TarvixImages::bankBTakeLampPngSize,
                        TarvixImages::bankCTakeLampPngSize, TarvixImages::bankDTakeLampPngSize };
    return fromMemory (pngs[bank], sizes[bank]);
}

// Indexed like takeLamp: 0 to 3 gives A to D, and the data and size arrays are read at the same
// index.
juce::Image PanelImages::selectedLamp (int bank)
{
    const char* const pngs[] { TarvixImages::bankASelectedLampPng, TarvixImages::bankBSelectedLampPng,
                               TarvixImages::bankCSelectedLampPng, TarvixImages::bankDSelectedLampPng };
    const int sizes[] { TarvixImages::bankASelectedLampPngSize, TarvixImages::bankBSelectedLampPngSize,
                        TarvixImages::bankCSelectedLampPngSize, TarvixImages::bankDSelectedLampPngSize };
    return fromMemory (pngs[bank], sizes[bank]);
}
