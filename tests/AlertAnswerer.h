#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// What one modal alert window showed.
struct ShownAlert
{
    juce::String title, message;
    juce::StringArray buttons;
    juce::Array<int> returnValues;
    juce::MessageBoxIconType icon;
};

// Answers the modal alert windows as they come up and records what each showed. Each answer is
// the text of the button to press; an empty answer presses Escape instead.
class AlertAnswerer : private juce::Timer
{
public:
    explicit AlertAnswerer (juce::StringArray answersToGive);
    ~AlertAnswerer() override;

    std::vector<ShownAlert> shown;

    // Runs while an alert is up, after it has been recorded and before it is answered.
    std::function<void()> whileShown;

    static const juce::String escape;

private:
    void timerCallback() override;

    juce::StringArray answers;
};
