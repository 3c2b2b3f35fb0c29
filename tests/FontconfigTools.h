#pragma once

#include <juce_core/juce_core.h>

// Runs one of fontconfig's tools to its end, with the set-up of `configFile` (for FONTCONFIG_FILE),
// or the system's where none is given, and gives what it printed. The tool must start and succeed.
juce::String runFontconfigTool (juce::StringArray command, const juce::File& configFile = {});

// The font file that fontconfig picks for sans-serif text in the language, as fc-match tells a user.
juce::File fontFileFontconfigPicks (const juce::String& fontconfigLanguage, const juce::File& configFile = {});

// The font file that the editor draws the language with: of fontconfig's ranking for sans-serif text in
// the language, as fc-match lists it unpruned, the first entry that is face 0 of an outline font that
// covers the language. None where no entry is.
juce::File fontFileDrawingLanguage (const juce::String& fontconfigLanguage);
