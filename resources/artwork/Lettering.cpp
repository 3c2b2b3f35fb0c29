/*
 * Draws text as glyph outline paths from a bold typeface read from the fonts directory, then
 * scales and shears those paths into a box. The constructor measures a capital H once to learn how
 * cap height relates to font height, and fontFor divides by that ratio to turn a wanted cap height
 * into a font height. Both drawing methods end in fitted, which sets the width, lean and position.
 */
#include "Lettering.h"

namespace
{
juce::Typeface::Ptr loadTypeface (const juce::String& fileName)
{
    juce::MemoryBlock data;
    const auto file = juce::File (TARVIX_FONTS_DIR).getChildFile (fileName);

    // Throws when the file cannot be read, so a Lettering never exists without its typeface.
    if (! file.loadFileAsData (data))
        throw std::runtime_error ("cannot read " + file.getFullPathName().toStdString());

    return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
}

juce::Path lineOfText (const juce::Font& font, const juce::String& text, float x)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, x, 0.0f);
    juce::Path path;
    glyphs.createPath (path);
    return path;
}
juce::Path fitted (juce::Path text, juce::Rectangle<float> box, float slant, Lettering::Width width)
{
    const auto bounds = text.getBounds();
    // The shear shifts the top by slant times height, so that width is taken from what the letters
    // may use: a box 110 wide and 20 tall at slant 0.2 leaves 106.
    const auto filling = (box.getWidth() - std::abs (slant) * box.getHeight()) / bounds.getWidth();
    // atMostTheBox only narrows (scale at most 1), while theBox narrows or widens the text to fill
    // the box.
    const auto scale = width == Lettering::Width::theBox ? filling : juce::jmin (1.0f, filling);
    const auto textWidth = bounds.getWidth() * scale;

    // Order matters: the left edge moves to x 0, only the width is scaled (the font already set
    // the height), the shear pivots on the baseline at y 0 so the tops lean right, and the result
    // is centred with its baseline on the box's bottom.
    text.applyTransform (juce::AffineTransform::translation (-bounds.getX(), 0.0f)
                             .scaled (scale, 1.0f)
                             .sheared (-slant, 0.0f)
                             .translated (box.getCentreX() - (textWidth + slant * box.getHeight()) * 0.5f, box.getBottom()));
    return text;
}
} // namespace

Lettering::Lettering() : typeface (loadTypeface ("DejaVuSans-Bold.ttf"))
{
    constexpr float probeHeight = 100.0f;
    const auto capital = lineOfText (juce::Font (typeface).withHeight (probeHeight), "H", 0.0f);
    capHeightPerFontHeight = capital.getBounds().getHeight() / probeHeight;
}

juce::Font Lettering::fontFor (float capHeight) const
{
    return juce::Font (typeface).withHeight (capHeight / capHeightPerFontHeight);
}

void Lettering::draw (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> capBox, float slant,
                      Width width) const
{
    g.fillPath (fitted (lineOfText (fontFor (capBox.getHeight()), text, 0.0f), capBox, slant, width));
}

void Lettering::drawSmallCapitals (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> capBox,
                                   float smallRatio) const
{
    const auto large = fontFor (capBox.getHeight());
    const auto small = fontFor (capBox.getHeight() * smallRatio);
    juce::Path path;
    float x = 0.0f;

    for (const auto character : text)
    {
        // Lower-case letters become capitals in the smaller font, and x advances by each letter's
        // width so the letters follow one another.
        const auto& font = juce::CharacterFunctions::isLowerCase (character) ? small : large;
        const auto letter = juce::String::charToString (juce::CharacterFunctions::toUpperCase (character));
        path.addPath (lineOfText (font, letter, x));
        x += font.getStringWidthFloat (letter);
    }

    g.fillPath (fitted (path, capBox, 0.0f, Width::atMostTheBox));
}
