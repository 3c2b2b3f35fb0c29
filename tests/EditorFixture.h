#pragma once

#include "MessageLoop.h"
#include "ProcessorRig.h"
#include "TarvixAudioProcessorEditor.h"

#include <gtest/gtest.h>

#include <memory>

// Reaches the editor's private parts that the tests check: the offscreen panel, the buttons, the
// blink and the new-version flag.
struct TarvixAudioProcessorEditorInspector
{
    TarvixAudioProcessorEditor& editor;

    const juce::Image& panelImage() const            { return editor.panelImage; }
    int blinkCounter() const                         { return editor.blinkCounter; }
    bool blinkPhase() const                          { return editor.blinkPhase; }
    std::atomic<bool>& newVersionAvailable()         { return *editor.newVersionAvailable; }
    auto newVersionHolder()                          { return editor.newVersionAvailable; }

    juce::ImageButton& notificationButton()          { return editor.notificationButton; }
    juce::ImageButton& powerButton()                 { return editor.powerButton; }
    juce::ImageButton& sidechainButton()             { return editor.sidechainButton; }
    juce::ImageButton& recordButton()                { return editor.recordButton; }
    juce::ImageButton& playButton()                  { return editor.playButton; }
    juce::ImageButton& logoButton()                  { return editor.logoButton; }
    juce::ImageButton& bankAButton()                 { return editor.bankAButton; }
    juce::ImageButton& bankBButton()                 { return editor.bankBButton; }
    juce::ImageButton& bankCButton()                 { return editor.bankCButton; }
    juce::ImageButton& bankDButton()                 { return editor.bankDButton; }
    juce::ImageButton& deleteButton()                { return editor.deleteButton; }
    juce::ImageButton& stopButton()                  { return editor.stopButton; }
};

using ButtonOf = juce::ImageButton& (TarvixAudioProcessorEditorInspector::*)();

// A processor with its editor opened as the host opens it, in a window of its own on the display.
class EditorTest : public testing::Test
{
public:
    EditorTest();
    ~EditorTest() override;

    TarvixAudioProcessorEditor& editor() { return *editorInWindow; }

    // Closes the editor and opens a new one on the same processor, as the host does.
    void reopenEditor();

    // One short audio block of the host, with its transport as given.
    void processBlock (bool hostPlaying, int64_t timeInSamples);
    // Records a short take into the selected bank, as RECORD, the host's play and STOP would.
    void recordTake();
    // With a take in the selected bank: starts playback with PLAY and pauses it with PLAY again.
    void startPausedPlayback();

    // Waits until the display shows the window, which takes presses only from then on. The editor's
    // timer runs meanwhile, so a test that counts redraws waits before it sets its state up.
    void waitUntilOnDisplay();

    // Mouse presses through the window, routed by the framework's own hit testing.
    void press (juce::Point<int> position);
    void dragTo (juce::Point<int> position);
    void release();
    void click (juce::Point<int> position);

    ProcessorRig rig;
    TarvixAudioProcessor& processor { rig.processor };
    std::unique_ptr<TarvixAudioProcessorEditor> editorInWindow;
    std::unique_ptr<TarvixAudioProcessorEditorInspector> inspect;

private:
    void mouseEvent (juce::Point<int> position, juce::ModifierKeys buttons);

    int64_t mouseTime = 0;
    juce::Point<int> mousePosition;
};
