#pragma once

#include <juce_core/juce_core.h>

// The display language as a tag of the form language-country, such as "ja-JP", on every platform.
juce::String getDisplayLanguageTag();
