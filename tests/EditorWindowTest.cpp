/*
 * Checks the editor's lifetime and its window. Opening and closing an editor many times must free
 * its notification look and leave no window behind. A fresh editor shows one flat colour until its
 * first redraw. The timer marks the editor for repainting only while it is visible. On the real
 * display, the window must match the editor's own snapshot wherever the panel picture is opaque.
 * The display's picture comes from the `import` tool, which captures the root window into a
 * temporary PNG.
 */
#include "EditorFixture.h"
#include "PanelPictures.h"

TEST (EditorLifetime, OpeningAndClosingManyTimesLeavesNothingBehind)
{
    TarvixAudioProcessor processor;
    // Weak references watch each look without keeping it alive, so a null one later shows that the
    // look was deleted.
    std::vector<juce::WeakReference<juce::LookAndFeel>> notificationLooks;

    for (int opening = 0; opening < 20; ++opening)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        // The inspector needs the concrete editor type to reach the private notification button.
        auto& notification = TarvixAudioProcessorEditorInspector { dynamic_cast<TarvixAudioProcessorEditor&> (*editor) }.notificationButton();
        auto& look = notification.getLookAndFeel();
        ASSERT_NE (dynamic_cast<CustomLookAndFeel_NoticationBtn*> (&look), nullptr);
        notificationLooks.emplace_back (&look);

        editor->addToDesktop (0);
        editor->setVisible (true);
        // Lets the window map and the timer tick before the close, so closing happens on a live
        // window.
        runMessageLoop (60);
        editor.reset();

        // Streaming `opening` tells which of the 20 passes left its look, its active-editor
        // pointer or its desktop entry behind.
        EXPECT_EQ (notificationLooks.back().get(), nullptr) << opening;
        EXPECT_EQ (processor.getActiveEditor(), nullptr);
        EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
    }
}

TEST (EditorWindow, ShowsTheBackgroundUntilTheFirstRedraw)
{
    TarvixAudioProcessor processor;
    const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
    // The snapshot is taken before any message has run, so no timer redraw can have changed the
    // panel yet.
    const auto before = editor->createComponentSnapshot (editor->getLocalBounds());

    for (int y = 0; y < before.getHeight(); ++y)
        for (int x = 0; x < before.getWidth(); ++x)
            ASSERT_EQ (before.getPixelAt (x, y), juce::Colour (0xff555555)) << x << ", " << y;
}

TEST_F (EditorTest, TimerRedrawsOnlyWhileShowingAndFollowsTheNewVersionFlag)
{
    // With the timer stopped, each hand call to timerCallback is exactly one tick.
    editor().stopTimer();
    recordTake();
    startPausedPlayback();

    // While hidden, a tick still shows the notification button but must not ask for a repaint.
    editor().setVisible (false);
    inspect->newVersionAvailable() = true;
    editor().timerCallback();
    EXPECT_TRUE (inspect->notificationButton().isVisible());
    EXPECT_FALSE (editor().isUpdatePending());

    editor().setVisible (true);
    editor().timerCallback();
    EXPECT_TRUE (editor().isUpdatePending());

    // Running the loop lets the pending paint happen; that one redraw counts one blink.
    runMessageLoop (20);
    EXPECT_FALSE (editor().isUpdatePending());
    EXPECT_EQ (inspect->blinkCounter(), 1);
    EXPECT_TRUE (showsLamp (inspect->panelImage(), Lamps::power()));
}

namespace
{
// Gives an invalid image when the tool cannot start or runs past 10 seconds, and the caller
// asserts on that.
juce::Image screenshotOfTheDisplay()
{
    const auto file = juce::File::createTempFile (".png");
    juce::ChildProcess import;

    if (! import.start (juce::StringArray { "import", "-window", "root", "png:" + file.getFullPathName() })
        || ! import.waitForProcessToFinish (10000))
        return {};

    const auto shot = juce::ImageFileFormat::loadFrom (file);
    file.deleteFile();
    return shot;
}
} // namespace

TEST_F (EditorTest, WindowOnTheDisplayShowsThePanelWithItsLamps)
{
    // Index 2 is the third bank, so its take lamp can be lit.
    processor.bankHasData[2] = true;
    processor.recordArmed = true;
    inspect->newVersionAvailable() = true;
    // Away from where the other tests open their windows, should one be left over.
    editor().setTopLeftPosition (20, 600);

    // The editor's own timer redraws and repaints it, as in a host.
    waitUntilOnDisplay();
    // About 400 ms of the editor's own timer ticks and repaints before the panel is checked.
    runMessageLoop (400);
    ASSERT_TRUE (showsLamp (inspect->panelImage(), Lamps::record()));

    const auto expected = editor().createComponentSnapshot (editor().getLocalBounds());
    saveForViewing (expected, "panel-newVersion");

    const auto screenshot = screenshotOfTheDisplay();
    ASSERT_TRUE (screenshot.isValid());

    const auto onScreen = editor().getScreenBounds();
    // The window must lie wholly inside the screenshot, or the pixel reads below would fall
    // outside it.
    ASSERT_TRUE (screenshot.getBounds().contains (onScreen));
    saveForViewing (screenshot.getClippedImage (onScreen), "window-on-display");

    // The picture's soft outer edge is blended again at every redraw, and the display may show the
    // redraw before the snapshot's: only where the picture is opaque must they agree.
    const auto picture = panelPicture();
    // Counts only the pixels where the panel picture is opaque and the display differs from the
    // snapshot.
    int differing = 0;

    for (int y = 0; y < expected.getHeight(); ++y)
        for (int x = 0; x < expected.getWidth(); ++x)
            if (picture.getPixelAt (x, y).isOpaque()
                && screenshot.getPixelAt (onScreen.getX() + x, onScreen.getY() + y) != expected.getPixelAt (x, y))
                ++differing;

    EXPECT_EQ (differing, 0);
}
