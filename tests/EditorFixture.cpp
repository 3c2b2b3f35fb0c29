/*
 * A fixture that shows the editor in a desktop window of its own and drives it with mouse events
 * handed to the window's peer. Each event carries a time one second after the one before.
 * processBlock sets the rig's play head and runs one 16-sample block. recordTake and
 * startPausedPlayback pair key presses with such blocks.
 */
#include "EditorFixture.h"

EditorTest::EditorTest()
    : mouseTime (juce::Time::currentTimeMillis())
{
    reopenEditor();
}

void EditorTest::reopenEditor()
{
    // The inspector is built on the editor, so it goes first. The old editor is then deleted, so
    // that createEditorIfNeeded makes a new one rather than handing back the old.
    inspect.reset();
    editorInWindow.reset();
    editorInWindow.reset (dynamic_cast<TarvixAudioProcessorEditor*> (processor.createEditorIfNeeded()));
    inspect = std::make_unique<TarvixAudioProcessorEditorInspector> (TarvixAudioProcessorEditorInspector { *editorInWindow });

    editorInWindow->setTopLeftPosition (20, 20);
    editorInWindow->addToDesktop (0);
    editorInWindow->setVisible (true);
}

EditorTest::~EditorTest()
{
    // Releases any held button while the editor and its peer still exist, before either is torn
    // down.
    release();
    inspect.reset();
    editorInWindow.reset();
}

void EditorTest::processBlock (bool hostPlaying, int64_t timeInSamples)
{
    rig.playHead.playing = hostPlaying;
    rig.playHead.time = timeInSamples;
    rig.runBlock (16);
}

void EditorTest::recordTake()
{
    processor.record();
    // One block while playing from time 0, then a stop, then one paused block at 16, the sample
    // just after the first block.
    processBlock (true, 0);
    processor.stop();
    processBlock (false, 16);
}

void EditorTest::startPausedPlayback()
{
    processor.play();
    processBlock (false, 0);
    processor.play();
}

void EditorTest::waitUntilOnDisplay()
{
    // Polls up to 1000 times at 5 ms each, about five seconds, until the editor counts its
    // top-left point as its own.
    for (int wait = 0; wait < 1000 && ! editorInWindow->contains (juce::Point<int> (0, 0)); ++wait)
        runMessageLoop (5);

    ASSERT_TRUE (editorInWindow->contains (juce::Point<int> (0, 0))) << "the window never showed";
}

void EditorTest::press (juce::Point<int> position)
{
    // Only a press waits for the display; a drag or a release always follows a press.
    waitUntilOnDisplay();
    mouseEvent (position, juce::ModifierKeys::leftButtonModifier);
}

void EditorTest::dragTo (juce::Point<int> position)
{
    mouseEvent (position, juce::ModifierKeys::leftButtonModifier);
}

void EditorTest::release()
{
    mouseEvent (mousePosition, juce::ModifierKeys::noModifiers);
}

void EditorTest::click (juce::Point<int> position)
{
    press (position);
    release();
}

void EditorTest::mouseEvent (juce::Point<int> position, juce::ModifierKeys buttons)
{
    mousePosition = position;
    // Further apart than a double-click, each after the one before.
    mouseTime += 1000;
    // The display's pointer goes there too: the framework asks it where the mouse is.
    juce::Desktop::setMousePosition (editorInWindow->localPointToGlobal (position));
    editorInWindow->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse,
                                                 position.toFloat(), buttons,
                                                 juce::MouseInputSource::defaultPressure,
                                                 juce::MouseInputSource::defaultOrientation,
                                                 mouseTime);
}
