#include "AlertAnswerer.h"

#include <algorithm>

namespace
{
const juce::Identifier answeredMark ("answeredByTest");

std::vector<juce::TextButton*> getButtonsLeftToRight (juce::AlertWindow& alert)
{
    std::vector<juce::TextButton*> buttons;

    for (auto* child : alert.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            buttons.push_back (button);

    std::sort (buttons.begin(), buttons.end(), [] (auto* a, auto* b) { return a->getX() < b->getX(); });
    return buttons;
}
} // namespace

const juce::String AlertAnswerer::escape;

AlertAnswerer::AlertAnswerer (juce::StringArray answersToGive)
    : answers (std::move (answersToGive))
{
    startTimer (20);
}

AlertAnswerer::~AlertAnswerer()
{
    stopTimer();
}

void AlertAnswerer::timerCallback()
{
    auto* alert = dynamic_cast<juce::AlertWindow*> (juce::Component::getCurrentlyModalComponent());

    if (alert == nullptr || alert->getProperties().contains (answeredMark) || ! alert->isShowing())
        return;

    alert->getProperties().set (answeredMark, true);

    ShownAlert seen { alert->getName(),
                      alert->getDescription().fromFirstOccurrenceOf (alert->getName() + ". ", false, false),
                      {}, {}, alert->getAlertType() };

    const auto buttons = getButtonsLeftToRight (*alert);

    for (auto* button : buttons)
    {
        seen.buttons.add (button->getButtonText());
        seen.returnValues.add (button->getCommandID());
    }

    // Windows beyond the expected ones are closed too, so that a wrong sequence cannot hang.
    const auto answer = static_cast<int> (shown.size()) < answers.size() ? answers[(int) shown.size()] : escape;
    shown.push_back (seen);

    if (whileShown != nullptr)
        whileShown();

    const auto chosen = std::find_if (buttons.begin(), buttons.end(), [&] (auto* b) { return b->getButtonText() == answer; });

    if (answer == escape || chosen == buttons.end())
        static_cast<juce::Component*> (alert)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    else
        (*chosen)->triggerClick();
}
