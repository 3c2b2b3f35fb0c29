#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

// The alert window that the desktop shows, if any.
juce::AlertWindow* findAlertUp();

// What one alert window showed.
struct ShownAlert
{
    juce::String title, message;
    juce::StringArray buttons;
    juce::Array<int> returnValues;
    juce::MessageBoxIconType icon;
};

// Answers the alert windows as they come up and records what each showed. Each answer is
// the text of the button to press; an empty answer presses Escape instead. Each alert is answered
// once it has been up for `patienceMs`, so that a test can look at it first.
class AlertAnswerer : private juce::Timer
{
public:
    explicit AlertAnswerer (juce::StringArray answersToGive, int patienceMs = 0);
    ~AlertAnswerer() override;

    // Runs the message loop until `count` alerts have been answered and are gone, none left up;
    // true if exactly that many came.
    bool waitForAnswers (size_t count);

    std::vector<ShownAlert> shown;

    // Runs while an alert is up, after it has been recorded and before it is answered.
    std::function<void()> whileShown;

    static const juce::String escape;

private:
    void timerCallback() override;

    juce::StringArray answers;
    const juce::uint32 patience;
    juce::Component::SafePointer<juce::Component> waitingAlert;
    juce::uint32 waitingSince = 0;
};
