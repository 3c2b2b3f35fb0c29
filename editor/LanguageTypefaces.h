#pragma once

#include <juce_graphics/juce_graphics.h>

// The typeface of the font that fontconfig picks for sans-serif text in `fontconfigLanguage` ("ja",
// "zh-cn", ...) among the fonts that draw it, collections (.ttc) included, which the framework's own
// font list leaves out, and that can draw `text`, the same at every call for the language. Null where
// no installed font does. Looked up and read once per module and language, kept until the framework
// shuts down. Message thread only.
juce::Typeface::Ptr getTypefaceForLanguage (const juce::String& fontconfigLanguage, const juce::String& text);
