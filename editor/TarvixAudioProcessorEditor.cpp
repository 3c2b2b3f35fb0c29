/*
 * Shows the panel as a picture built off screen and turns clicks on invisible buttons into
 * processor actions. A 50 ms timer shows or hides the notice from the update check's shared flag.
 * While the editor is showing, the timer also calls repaint and queues at most one async update.
 * handleAsyncUpdate redraws the panel into panelImage, and the lamps too when power is on, all
 * from the processor's state; paint only copies that image to the screen. The blink counter and
 * phase persist across redraws, so the paused PLAY lamp flashes in step with the redraws.
 */
#include "TarvixAudioProcessorEditor.h"

#include "DialogTypeface.h"
#include "PanelImages.h"
#include "PanelLayout.h"
#include "UpdateCheckThreads.h"

namespace
{
// When each tick brings a redraw, the blink's 6-redraw half period lasts 6 × 50 = 300 ms, a 600 ms
// cycle.
constexpr int redrawPeriodMs = 50;
// The paused PLAY lamp stays dark for this many redraws, then lit for as many.
constexpr int blinkHalfPeriodRedraws = 6;

// Scales the whole of `image` to fill `destination`, whatever their sizes.
void drawWholeImage (juce::Graphics& g, const juce::Image& image, juce::Rectangle<int> destination)
{
    g.drawImage (image,
                 destination.getX(), destination.getY(), destination.getWidth(), destination.getHeight(),
                 0, 0, image.getWidth(), image.getHeight());
}

// The image's bounds start at (0, 0), so adding `position` puts the lamp's top-left corner there
// at the lamp's own size.
void drawLamp (juce::Graphics& g, const juce::Image& lamp, juce::Point<int> position)
{
    drawWholeImage (g, lamp, lamp.getBounds() + position);
}

// True only while the mouse is pressed on the button; it lights the DELETE and STOP lamps while
// they are held.
bool isHeldDown (const juce::Button& button)
{
    return button.getState() == juce::Button::buttonDown;
}
} // namespace

TarvixAudioProcessorEditor::TarvixAudioProcessorEditor (TarvixAudioProcessor& processorToShow)
    : juce::AudioProcessorEditor (processorToShow),
      audioProcessor (processorToShow)
{
    chooseTypefaceForDisplayLanguage();

    // Transparent until the first async update draws into it, so the paints before then show only
    // the grey fill.
    panelImage = juce::Image (juce::Image::ARGB, PanelLayout::width, PanelLayout::height, true);

    // These eleven buttons get no images, so they draw nothing and serve only as hit areas that
    // report to buttonClicked.
    for (auto* button : { &powerButton, &bankAButton, &bankBButton, &bankCButton, &bankDButton, &sidechainButton,
                          &deleteButton, &recordButton, &playButton, &stopButton, &logoButton })
    {
        addAndMakeVisible (*button);
        button->setMouseCursor (juce::MouseCursor::PointingHandCursor);
        button->addListener (this);
    }

    // Added last, so it lies in front of the logo's hit area that it overlaps.
    addAndMakeVisible (notificationButton);
    notificationLookAndFeel = std::make_unique<CustomLookAndFeel_NoticationBtn>();
    notificationButton.setLookAndFeel (notificationLookAndFeel.get());
    notificationButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    notificationButton.setToggleState (true, juce::dontSendNotification);
    notificationButton.addListener (this);
    // Hidden until the timer finds the update check's flag set.
    notificationButton.setVisible (false);

    // An image button asks its look-and-feel to draw only while it holds an image.
    const auto neverShown = PanelImages::playLamp();
    notificationButton.setImages (false, false, false,
                                  neverShown, 1.0f, {},
                                  neverShown, 1.0f, {},
                                  neverShown, 1.0f, {},
                                  0.0f);

    // Changing the size calls resized, which places the hit areas.
    setSize (PanelLayout::width, PanelLayout::height);
    startTimer (redrawPeriodMs);

    // The check's thread keeps the flag holder, so the editor never waits for it, nor needs to.
    UpdateCheckThreads::start (newVersionAvailable);
}

TarvixAudioProcessorEditor::~TarvixAudioProcessorEditor() = default;

void TarvixAudioProcessorEditor::resized()
{
    using namespace PanelLayout;
    // Rectangles at the origin with each key's size; adding a key's corner moves one into place,
    // e.g. squareKey + bankKeys[0] is (326, 52, 54, 55).
    const juce::Rectangle<int> squareKey { squareKeyWidth, squareKeyHeight };
    const juce::Rectangle<int> flatKey { flatKeyWidth, flatKeyHeight };

    // The power switch's hit area has the power lamp's own size, not one of the key sizes.
    powerButton.setBounds (PanelImages::powerLamp().getBounds() + powerSwitch);
    bankAButton.setBounds (squareKey + bankKeys[0]);
    bankBButton.setBounds (squareKey + bankKeys[1]);
    bankCButton.setBounds (squareKey + bankKeys[2]);
    bankDButton.setBounds (squareKey + bankKeys[3]);
    sidechainButton.setBounds (flatKey + sidechainKey);
    deleteButton.setBounds (flatKey + deleteKey);
    recordButton.setBounds (squareKey + recordKey);
    playButton.setBounds (squareKey + playKey);
    stopButton.setBounds (squareKey + stopKey);
    logoButton.setBounds (logo);
    notificationButton.setBounds (notification);
}

// The logo and the notice both open the about box; every other button drives one processor action.
void TarvixAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    if (button == &logoButton || button == &notificationButton)
    {
        showAboutBox();
    }
    else if (button == &powerButton)
    {
        audioProcessor.power = ! audioProcessor.power;

        // Turning power off also stops the transport.
        if (! audioProcessor.power)
            audioProcessor.stop();
    }
    else if (button == &bankAButton) { audioProcessor.selectBank (0); }
    else if (button == &bankBButton) { audioProcessor.selectBank (1); }
    else if (button == &bankCButton) { audioProcessor.selectBank (2); }
    else if (button == &bankDButton) { audioProcessor.selectBank (3); }
    else if (button == &sidechainButton) { audioProcessor.sidechainOn = ! audioProcessor.sidechainOn; }
    else if (button == &deleteButton)    { audioProcessor.deleteBank(); }
    else if (button == &recordButton)    { audioProcessor.record(); }
    else if (button == &playButton)      { audioProcessor.play(); }
    else if (button == &stopButton)      { audioProcessor.stop(); }
}

void TarvixAudioProcessorEditor::timerCallback()
{
    // Updated even while the editor is hidden; only the redraw work below is skipped then.
    notificationButton.setVisible (newVersionAvailable->load());

    if (! isShowing())
        return;

    repaint();

    // At most one redraw waits at a time, so a busy message thread builds up no backlog.
    if (! isUpdatePending())
        triggerAsyncUpdate();
}

// Redraws the whole frame every time: the panel picture at (0, 0) at full size, then the lamps,
// but only while power is on.
void TarvixAudioProcessorEditor::handleAsyncUpdate()
{
    juce::Graphics g (panelImage);
    g.setOpacity (1.0f);
    drawWholeImage (g, PanelImages::panel(), { PanelLayout::width, PanelLayout::height });

    if (audioProcessor.power)
        drawLamps (g);
}

// Every lamp follows the processor's state except DELETE and STOP, which are lit only while their
// button is held.
void TarvixAudioProcessorEditor::drawLamps (juce::Graphics& g)
{
    using namespace PanelLayout;

    drawLamp (g, PanelImages::powerLamp(), powerSwitch);

    // A take lamp marks each bank that holds data.
    for (int bank = 0; bank < BankEngine::numBanks; ++bank)
        if (audioProcessor.bankHasData[bank])
            drawLamp (g, PanelImages::takeLamp (bank), bankKeys[bank]);

    // Drawn after the take lamps, so the selected bank shows as selected whether or not it holds a take.
    for (int bank = 0; bank < BankEngine::numBanks; ++bank)
        if (audioProcessor.bankIndex == bank)
            drawLamp (g, PanelImages::selectedLamp (bank), bankKeys[bank]);

    if (audioProcessor.sidechainOn)
        drawLamp (g, PanelImages::flatKeyLamp(), sidechainKey);

    if (isHeldDown (deleteButton))
        drawLamp (g, PanelImages::flatKeyLamp(), deleteKey);

    if (audioProcessor.recordArmed)
        drawLamp (g, PanelImages::recordLamp(), recordKey);

    // Playing and not paused: PLAY stays lit, and the blink resets so that a later pause starts on
    // its dark half.
    if (audioProcessor.transportActive && ! audioProcessor.pausedMirror)
    {
        resetBlink();
        drawLamp (g, PanelImages::playLamp(), playKey);
    }

    if (audioProcessor.pausedMirror)
    {
        // Counts redraws while paused. From a reset, redraws 1 to 6 leave PLAY dark, the 6th flips
        // the phase and zeroes the count, and redraws 7 to 12 light it.
        ++blinkCounter;

        if (blinkPhase)
            drawLamp (g, PanelImages::playLamp(), playKey);

        if (blinkCounter >= blinkHalfPeriodRedraws)
        {
            blinkPhase = ! blinkPhase;
            blinkCounter = 0;
        }
    }

    if (isHeldDown (stopButton))
    {
        // Holding STOP also resets the blink, so a pause that follows starts dark.
        resetBlink();
        drawLamp (g, PanelImages::stopLamp(), stopKey);
    }
}

void TarvixAudioProcessorEditor::resetBlink()
{
    blinkCounter = 0;
    blinkPhase = false;
}

void TarvixAudioProcessorEditor::paint (juce::Graphics& g)
{
    // The frame is copied at its own size, and the grey fill shows wherever the frame is
    // transparent.
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
    g.fillAll (juce::Colour (0xff555555));
    g.setOpacity (1.0f);
    drawWholeImage (g, panelImage, panelImage.getBounds());
}
