#pragma once

#include <juce_core/juce_core.h>

// The loopback port that a build with tests gives the maker's host; tests that serve it take turns.
inline int getMakerHostPort()
{
    return juce::String (TARVIX_MAKER_HOST).fromLastOccurrenceOf (":", false, false).getIntValue();
}
