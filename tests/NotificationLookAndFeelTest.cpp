/*
 * Tests how the notification look draws its button. It must draw the same red disc with a white
 * mark whatever image, area, colour, opacity or button it is given. The editor's notification
 * button must look like that drawing in every mouse state. `drawnNotification` draws into a
 * transparent 30 by 30 canvas, so anything painted past the 24 by 24 button shows up. `samePixels`
 * compares two images pixel by pixel and fails on different bounds.
 */
#include "CustomLookAndFeel.h"
#include "EditorFixture.h"
#include "PanelPictures.h"

namespace
{
// Draws the look into a transparent canvas larger than the button's 24 by 24.
juce::Image drawnNotification (const juce::Image& buttonImage, juce::Rectangle<int> imageArea,
                               juce::Colour overlay, float opacity, juce::ImageButton& button)
{
    CustomLookAndFeel_NoticationBtn look;
    juce::Image canvas (juce::Image::ARGB, 30, 30, true);
    juce::Graphics g (canvas);
    // drawImageButton takes a non-const image pointer, so the const is cast away only to pass it.
    look.drawImageButton (g, const_cast<juce::Image*> (&buttonImage),
                          imageArea.getX(), imageArea.getY(), imageArea.getWidth(), imageArea.getHeight(),
                          overlay, opacity, button);
    return canvas;
}

bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;

    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;

    return true;
}
} // namespace

TEST (NotificationLookAndFeel, DrawsARedDiscWithAWhiteMark)
{
    juce::ImageButton button;
    // An empty image, an empty area and a default colour give a drawing that cannot depend on any
    // of them.
    const auto drawn = drawnNotification ({}, {}, {}, 1.0f, button);

    struct Expected { int x, y; juce::Colour colour; };
    // `none` is the default Colour, transparent black, which is what untouched canvas pixels hold.
    const juce::Colour red (0xffff0000), white (0xffffffff), none;

    // Samples red inside the disc, white on the mark, and transparency at the corners and past 24,
    // where the disc does not reach.
    for (const auto& [x, y, colour] : { Expected { 12, 2, red }, Expected { 3, 12, red }, Expected { 20, 12, red },
                                        Expected { 12, 15, red }, Expected { 12, 22, red },
                                        Expected { 10, 4, white }, Expected { 13, 13, white },
                                        Expected { 10, 17, white }, Expected { 13, 20, white },
                                        Expected { 0, 0, none }, Expected { 23, 23, none }, Expected { 0, 23, none },
                                        Expected { 25, 12, none }, Expected { 12, 25, none }, Expected { 29, 29, none } })
        EXPECT_EQ (drawn.getPixelAt (x, y).getARGB(), colour.getARGB()) << x << ", " << y;

    // The disc's edge pixels, mostly covered by a diameter of 24.
    for (const auto& [x, y] : { std::pair { 0, 12 }, { 23, 12 }, { 12, 0 }, { 12, 23 }, { 0, 11 }, { 23, 11 }, { 11, 0 }, { 11, 23 } })
        EXPECT_GT (drawn.getPixelAt (x, y).getAlpha(), 128) << x << ", " << y;
}

TEST (NotificationLookAndFeel, IgnoresTheImageItsPlaceAndTheButton)
{
    juce::ImageButton plain, toggled;
    // Toggled and disabled, so the button's state differs from `plain` in two ways at once.
    toggled.setToggleState (true, juce::dontSendNotification);
    toggled.setEnabled (false);

    juce::Image greenImage (juce::Image::ARGB, 30, 30, true);
    greenImage.clear (greenImage.getBounds(), juce::Colours::green);

    const auto reference = drawnNotification ({}, {}, {}, 1.0f, plain);
    // A different image, area, overlay colour and opacity must still give the reference pixels.
    EXPECT_TRUE (samePixels (drawnNotification (greenImage, { 3, 5, 20, 20 }, juce::Colours::blue, 0.3f, plain), reference));
    EXPECT_TRUE (samePixels (drawnNotification (greenImage, { 0, 0, 30, 30 }, {}, 0.0f, toggled), reference));
}

TEST_F (EditorTest, NotificationButtonLooksTheSameInEveryState)
{
    auto& notification = inspect->notificationButton();
    inspect->newVersionAvailable() = true;
    // One timer tick with the flag set makes the button visible.
    editor().timerCallback();
    ASSERT_TRUE (notification.isVisible());

    juce::ImageButton unused;
    // An own copy of the top-left 24 by 24, the button's size, so its bounds can equal the
    // snapshot's.
    auto reference = drawnNotification ({}, {}, {}, 1.0f, unused).getClippedImage ({ 24, 24 }).createCopy();

    for (const auto state : { juce::Button::buttonNormal, juce::Button::buttonOver, juce::Button::buttonDown })
    {
        // setState puts the button in each look state directly, with no mouse involved.
        notification.setState (state);
        EXPECT_TRUE (samePixels (notification.createComponentSnapshot (notification.getLocalBounds()), reference)) << state;
    }

    saveForViewing (notification.createComponentSnapshot (notification.getLocalBounds()), "notification-button");
}
