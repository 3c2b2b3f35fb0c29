#include <TarvixImages.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace
{
struct EmbeddedImage
{
    const char* name;
    const void* data;
    int size;
    juce::Rectangle<int> drawnAt;
};

// Every image with the rectangle of the panel where the editor draws it (the flat key lamp twice).
const EmbeddedImage images[] {
    { "panel", TarvixImages::panelPng, TarvixImages::panelPngSize, { 0, 0, 850, 156 } },
    { "powerLamp", TarvixImages::powerLampPng, TarvixImages::powerLampPngSize, { 59, 52, 59, 48 } },
    { "bankATakeLamp", TarvixImages::bankATakeLampPng, TarvixImages::bankATakeLampPngSize, { 326, 52, 54, 55 } },
    { "bankBTakeLamp", TarvixImages::bankBTakeLampPng, TarvixImages::bankBTakeLampPngSize, { 388, 52, 54, 55 } },
    { "bankCTakeLamp", TarvixImages::bankCTakeLampPng, TarvixImages::bankCTakeLampPngSize, { 451, 52, 54, 55 } },
    { "bankDTakeLamp", TarvixImages::bankDTakeLampPng, TarvixImages::bankDTakeLampPngSize, { 513, 52, 54, 55 } },
    { "bankASelectedLamp", TarvixImages::bankASelectedLampPng, TarvixImages::bankASelectedLampPngSize, { 326, 52, 54, 55 } },
    { "bankBSelectedLamp", TarvixImages::bankBSelectedLampPng, TarvixImages::bankBSelectedLampPngSize, { 388, 52, 54, 55 } },
    { "bankCSelectedLamp", TarvixImages::bankCSelectedLampPng, TarvixImages::bankCSelectedLampPngSize, { 451, 52, 54, 55 } },
    { "bankDSelectedLamp", TarvixImages::bankDSelectedLampPng, TarvixImages::bankDSelectedLampPngSize, { 513, 52, 54, 55 } },
    { "flatKeyLamp", TarvixImages::flatKeyLampPng, TarvixImages::flatKeyLampPngSize, { 161, 122, 55, 18 } },
    { "flatKeyLamp", TarvixImages::flatKeyLampPng, TarvixImages::flatKeyLampPngSize, { 224, 122, 55, 18 } },
    { "recordLamp", TarvixImages::recordLampPng, TarvixImages::recordLampPngSize, { 597, 52, 54, 55 } },
    { "playLamp", TarvixImages::playLampPng, TarvixImages::playLampPngSize, { 659, 52, 54, 55 } },
    { "stopLamp", TarvixImages::stopLampPng, TarvixImages::stopLampPngSize, { 722, 52, 54, 55 } },
};

juce::Image decode (const EmbeddedImage& image)
{
    return juce::ImageCache::getFromMemory (image.data, image.size);
}

// Where neighbouring pixels differ clearly: the outlines and symbols of a picture. Colours are compared by
// ratio, so a dark rim on a pale face is an edge whether the key is grey, pink or green.
std::vector<bool> outlines (const juce::Image& image)
{
    const auto differ = [] (juce::Colour a, juce::Colour b)
    {
        const auto channelsDiffer = [] (juce::uint8 u, juce::uint8 v) { return std::abs (std::log ((u + 8.0) / (v + 8.0))) > std::log (1.6); };
        return channelsDiffer (a.getRed(), b.getRed()) || channelsDiffer (a.getGreen(), b.getGreen())
            || channelsDiffer (a.getBlue(), b.getBlue());
    };

    std::vector<bool> edges;

    for (int y = 0; y + 1 < image.getHeight(); ++y)
    {
        for (int x = 0; x + 1 < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            edges.push_back (differ (pixel, image.getPixelAt (x + 1, y)) || differ (pixel, image.getPixelAt (x, y + 1)));
        }
    }

    return edges;
}

// The share of outline pixels that two pictures of the same size have in common (intersection over union).
double sharedOutlines (const juce::Image& a, const juce::Image& b)
{
    const auto edgesA = outlines (a), edgesB = outlines (b);
    int both = 0, either = 0;

    for (size_t i = 0; i < edgesA.size(); ++i)
    {
        both += edgesA[i] && edgesB[i];
        either += edgesA[i] || edgesB[i];
    }

    return either == 0 ? 1.0 : (double) both / either;
}

class Artwork : public testing::TestWithParam<EmbeddedImage>
{
protected:
    juce::ScopedJuceInitialiser_GUI framework;
};

class Lamp : public Artwork {};

std::string nameOf (const testing::TestParamInfo<EmbeddedImage>& info)
{
    return info.param.name + std::to_string (info.index);
}
} // namespace

TEST_P (Artwork, HasItsSizeAndIsOpaqueInsideASoftEdge)
{
    // The PNG header: 8 bits per channel, RGBA, not interlaced.
    const auto* header = static_cast<const juce::uint8*> (GetParam().data);
    EXPECT_EQ (header[24], 8);
    EXPECT_EQ (header[25], 6);
    EXPECT_EQ (header[28], 0);

    const auto image = decode (GetParam());
    ASSERT_TRUE (image.isValid());
    ASSERT_EQ (image.getBounds(), GetParam().drawnAt.withZeroOrigin());

    const auto inside = image.getBounds().reduced (2);

    for (int y = inside.getY(); y < inside.getBottom(); ++y)
        for (int x = inside.getX(); x < inside.getRight(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 255) << "at " << x << ", " << y;

    // The corners are rounded off, so the picture blends into what lies beneath.
    EXPECT_LT (image.getPixelAt (0, 0).getAlpha(), 255);
    EXPECT_LT (image.getPixelAt (image.getWidth() - 1, image.getHeight() - 1).getAlpha(), 255);
}

TEST_P (Lamp, ReplacesTheUnlitControlExactly)
{
    const auto area = GetParam().drawnAt;
    const auto unlit = decode (images[0]).getClippedImage (area).createCopy();
    auto lit = unlit.createCopy();
    juce::Graphics (lit).drawImageAt (decode (GetParam()), 0, 0);

    // Same outline and symbol, other colours. The lamps in place share at least 0.84 of the outlines; drawn
    // one pixel off their control they share at most 0.72 (the plain flat key), about 0.4 with a symbol.
    EXPECT_GT (sharedOutlines (unlit, lit), 0.8);
}

INSTANTIATE_TEST_SUITE_P (EmbeddedImages, Artwork, testing::ValuesIn (images), nameOf);
INSTANTIATE_TEST_SUITE_P (EmbeddedImages, Lamp, testing::ValuesIn (std::begin (images) + 1, std::end (images)), nameOf);
