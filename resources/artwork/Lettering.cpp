#include "Lettering.h"

namespace
{
juce::Typeface::Ptr loadTypeface (const juce::String& fileName)
{
    juce::MemoryBlock data;
    const auto file = juce::File (TARVIX_FONTS_DIR).getChildFile (fileName);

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
}

Lettering::Lettering()
    : regular (loadTypeface ("DejaVuSans.ttf")),
      bold (loadTypeface ("DejaVuSans-Bold.ttf"))
{
    constexpr float probeHeight = 100.0f;
    const auto capital = lineOfText (juce::Font (bold).withHeight (probeHeight), "H", 0.0f);
    capHeightPerFontHeight = capital.getBounds().getHeight() / probeHeight;
}

juce::Font Lettering::fontFor (float capHeight, Weight weight) const
{
    return juce::Font (weight == Weight::bold ? bold : regular).withHeight (capHeight / capHeightPerFontHeight);
}

juce::Path Lettering::outline (const juce::String& text, float capHeight, Weight weight) const
{
    return lineOfText (fontFor (capHeight, weight), text, 0.0f);
}

juce::Path Lettering::smallCapitals (const juce::String& text, float capHeight, float smallRatio, Weight weight) const
{
    const auto large = fontFor (capHeight, weight);
    const auto small = fontFor (capHeight * smallRatio, weight);
    juce::Path path;
    float x = 0.0f;

    for (const auto character : text)
    {
        const auto isSmall = juce::CharacterFunctions::isLowerCase (character);
        const auto& font = isSmall ? small : large;
        const auto letter = juce::String::charToString (juce::CharacterFunctions::toUpperCase (character));
        path.addPath (lineOfText (font, letter, x));
        x += font.getStringWidthFloat (letter);
    }

    return path;
}

juce::Path Lettering::fitted (juce::Path text, juce::Rectangle<float> box, float slant, Width width)
{
    const auto bounds = text.getBounds();
    const auto filling = (box.getWidth() - std::abs (slant) * box.getHeight()) / bounds.getWidth();
    const auto scale = width == Width::theBox ? filling : juce::jmin (1.0f, filling);
    const auto textWidth = bounds.getWidth() * scale;

    text.applyTransform (juce::AffineTransform::translation (-bounds.getX(), 0.0f)
                             .scaled (scale, 1.0f)
                             .sheared (-slant, 0.0f)
                             .translated (box.getCentreX() - (textWidth + slant * box.getHeight()) * 0.5f, box.getBottom()));
    return text;
}
