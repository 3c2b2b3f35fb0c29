#pragma once

#include "CustomLookAndFeel.h"
#include "TarvixAudioProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

// The plug-in's window: the panel picture with lamps over it, invisible hit areas over its controls,
// and a notification button shown while a newer version exists.
class TarvixAudioProcessorEditor : public juce::AudioProcessorEditor,
                                   public juce::Timer,
                                   public juce::Button::Listener,
                                   public juce::AsyncUpdater
{
public:
    explicit TarvixAudioProcessorEditor (TarvixAudioProcessor&);
    ~TarvixAudioProcessorEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    void buttonClicked (juce::Button*) override;
    void handleAsyncUpdate() override;

    void showAboutBox();

private:
    void drawLamps (juce::Graphics&);
    void resetBlink();

    juce::Image panelImage;
    // Declared before the button that uses it, so that it dies after the button.
    std::unique_ptr<CustomLookAndFeel_NoticationBtn> notificationLookAndFeel;
    juce::ImageButton notificationButton;
    // Shared so that an update check that outlasts the editor still has a flag to write.
    const std::shared_ptr<std::atomic<bool>> newVersionAvailable { std::make_shared<std::atomic<bool>> (false) };
    TarvixAudioProcessor& audioProcessor;
    juce::ImageButton powerButton;
    juce::ImageButton sidechainButton;
    juce::ImageButton recordButton;
    juce::ImageButton playButton;
    juce::ImageButton logoButton;
    juce::ImageButton bankAButton;
    juce::ImageButton bankBButton;
    juce::ImageButton bankCButton;
    juce::ImageButton bankDButton;
    juce::ImageButton deleteButton;
    juce::ImageButton stopButton;
    int blinkCounter = 0;
    bool blinkPhase = false;

    // The tests look at the panel image, the hit areas and the blink from inside.
    friend struct TarvixAudioProcessorEditorInspector;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvixAudioProcessorEditor)
};
