#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the controls sit on the panel picture. A lamp is drawn at its control's corner, and the
// control's hit area is the lamp's rectangle, so both read their places from here.
namespace PanelLayout
{
constexpr int width = 850;
constexpr int height = 156;

constexpr juce::Point<int> powerSwitch { 59, 52 };
constexpr juce::Point<int> bankKeys[] { { 326, 52 }, { 388, 52 }, { 451, 52 }, { 513, 52 } };
constexpr juce::Point<int> sidechainKey { 161, 122 };
constexpr juce::Point<int> deleteKey { 224, 122 };
constexpr juce::Point<int> recordKey { 597, 52 };
constexpr juce::Point<int> playKey { 659, 52 };
constexpr juce::Point<int> stopKey { 722, 52 };

constexpr int squareKeyWidth = 54;
constexpr int squareKeyHeight = 55;
constexpr int flatKeyWidth = 55;
constexpr int flatKeyHeight = 18;

inline const juce::Rectangle<int> logo { 684, 7, 121, 35 };
inline const juce::Rectangle<int> notification { 790, 6, 24, 24 };
} // namespace PanelLayout
