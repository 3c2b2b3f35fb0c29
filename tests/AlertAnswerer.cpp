/*
 * Answers alert windows from a 20 ms timer and keeps a ShownAlert record of each one. On each tick
 * it takes the first showing AlertWindow on the desktop and waits until that window has been up
 * for the patience time. It then records the title, message, buttons and icon, and either clicks
 * the button whose text matches the next answer or sends Escape. A property marks the window as
 * answered, so it is never answered twice. waitForAnswers runs the message loop until the timer
 * has done its work.
 */
#include "AlertAnswerer.h"

#include "MessageLoop.h"

#include <algorithm>

namespace
{
// Set on each window once it is answered, so a window still showing on a later tick is skipped.
const juce::Identifier answeredMark ("answeredByTest");

std::vector<juce::TextButton*> getButtonsLeftToRight (juce::AlertWindow& alert)
{
    std::vector<juce::TextButton*> buttons;

    for (auto* child : alert.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            buttons.push_back (button);

    // Child order need not match screen order, so the buttons are sorted by x to give the
    // left-to-right order that answers and records use.
    std::sort (buttons.begin(), buttons.end(), [] (auto* a, auto* b) { return a->getX() < b->getX(); });
    return buttons;
}

// Shown or not: an answered alert stays on the desktop, hidden, until it is deleted.
std::vector<juce::AlertWindow*> getAlertsOnDesktop()
{
    auto& desktop = juce::Desktop::getInstance();
    std::vector<juce::AlertWindow*> alerts;

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
            alerts.push_back (alert);

    return alerts;
}
} // namespace

juce::AlertWindow* findAlertUp()
{
    const auto alerts = getAlertsOnDesktop();
    const auto up = std::find_if (alerts.begin(), alerts.end(), [] (auto* alert) { return alert->isShowing(); });
    return up != alerts.end() ? *up : nullptr;
}

// Default-constructed and therefore empty. An answer equal to it means Escape.
const juce::String AlertAnswerer::escape;

AlertAnswerer::AlertAnswerer (juce::StringArray answersToGive, int patienceMs)
    : answers (std::move (answersToGive)),
      patience ((juce::uint32) patienceMs)
{
    startTimer (20);
}

AlertAnswerer::~AlertAnswerer()
{
    // Stops callbacks before the members they use are destroyed.
    stopTimer();
}

bool AlertAnswerer::waitForAnswers (size_t count)
{
    // Both conditions hold only when enough alerts were recorded and every answered window has
    // also been deleted from the desktop.
    const auto allAnswered = [&] { return shown.size() >= count && getAlertsOnDesktop().empty(); };

    // Allows 10 s plus the patience for each alert. For example, 2 alerts at 500 ms give 11 s.
    if (! runMessageLoopUntil (allAnswered, 10.0 + count * patience / 1000.0))
        return false;

    // Time for an alert that should not follow the last one to come up.
    runMessageLoop (200);
    return allAnswered() && shown.size() == count;
}

void AlertAnswerer::timerCallback()
{
    auto* alert = findAlertUp();

    if (alert == nullptr || alert->getProperties().contains (answeredMark))
        return;

    const auto now = juce::Time::getMillisecondCounter();

    // A different window restarts the wait, so every alert gets the full patience.
    if (waitingAlert.getComponent() != alert)
    {
        waitingAlert = alert;
        waitingSince = now;
    }

    // Unsigned subtraction keeps this right across a wrap of the millisecond counter.
    if (now - waitingSince < patience)
        return;

    alert->getProperties().set (answeredMark, true);

    // The description starts with the title and ". ", which is cut off. JUCE returns an empty
    // string if that prefix is missing.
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
    // Recorded before whileShown runs, so the callback sees this alert at the back of shown.
    shown.push_back (seen);

    if (whileShown != nullptr)
        whileShown();

    const auto chosen = std::find_if (buttons.begin(), buttons.end(), [&] (auto* b) { return b->getButtonText() == answer; });

    // Escape is used for the escape answer, for a text that matches no button exactly, and for
    // every alert past the last answer.
    if (answer == escape || chosen == buttons.end())
        static_cast<juce::Component*> (alert)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    else
        (*chosen)->triggerClick();
}
