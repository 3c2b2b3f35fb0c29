#include "NonModalAlert.h"

#include <memory>

namespace
{
// The framework's alert window, answered through a callback instead of a modal state. The
// framework's VST 2.4 wrapper dismisses a modal component that is up when the host closes the editor
// and puts off deleting the editor; on Linux the editor would then linger until the effect closes,
// and its deletion would race the framework's message thread as that starts again.
class NonModalAlert : public juce::AlertWindow
{
public:
    NonModalAlert (const juce::String& title,
                   const juce::String& message,
                   juce::MessageBoxIconType icon,
                   const juce::StringArray& buttons,
                   std::function<void (int)> onAnswerToCall)
        : juce::AlertWindow (title, message, icon),
          onAnswer (std::move (onAnswerToCall))
    {
        for (int i = 0; i < buttons.size(); ++i)
            addButton (buttons[i], i + 1, juce::KeyPress(), juce::KeyPress());

        // A button would end the modal state, which there is none of: it answers instead.
        for (auto* child : getChildren())
            if (auto* button = dynamic_cast<juce::Button*> (child))
                button->onClick = [this, value = button->getCommandID()] { answer (value); };
    }

    bool keyPressed (const juce::KeyPress& key) override
    {
        if (! key.isKeyCode (juce::KeyPress::escapeKey))
            return juce::AlertWindow::keyPressed (key);

        answer (0);
        return true;
    }

    void userTriedToCloseWindow() override { answer (0); }

private:
    void answer (int value);

    std::function<void (int)> onAnswer;
};

// The alert that is up. Deleted at the framework's shutdown, so an alert still up when the host
// unloads the library goes with it.
class AlertUp : private juce::DeletedAtShutdown
{
public:
    ~AlertUp() override { clearSingletonInstance(); }

    std::unique_ptr<NonModalAlert> alert;

    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (AlertUp)
};

JUCE_IMPLEMENT_SINGLETON (AlertUp)

void NonModalAlert::answer (int value)
{
    if (! isVisible())
        return;

    setVisible (false);

    // The alert is deleted once the click or key that answered it has been handled.
    juce::MessageManager::callAsync ([value]
    {
        const auto answered = std::move (AlertUp::getInstance()->alert);
        const auto onAnswer = std::move (answered->onAnswer);
        onAnswer (value);
    });
}
} // namespace

void showNonModalAlert (const juce::String& title,
                        const juce::String& message,
                        juce::MessageBoxIconType icon,
                        const juce::StringArray& buttons,
                        std::function<void (int)> onAnswer)
{
    auto& alert = AlertUp::getInstance()->alert;
    alert = std::make_unique<NonModalAlert> (title, message, icon, buttons, std::move (onAnswer));
    alert->setVisible (true);
    alert->toFront (true);
}

bool raiseNonModalAlert()
{
    auto* up = AlertUp::getInstanceWithoutCreating();

    if (up == nullptr || up->alert == nullptr)
        return false;

    up->alert->toFront (true);
    return true;
}
