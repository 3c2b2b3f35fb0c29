/*
 * Checks what the editor draws into its panel image: for each state in a table, the expected lamps
 * must appear at their places and every other lamp place must show the unlit picture, and the
 * paused PLAY lamp must blink in a fixed pattern over redraws. Each call to handleAsyncUpdate is
 * one redraw, so the tests count frames by counting calls. Pixels are compared with showsLamp and
 * showsPicture from PanelPictures, and snapshots are written with saveForViewing for people to
 * look at after the run.
 */
#include "CaseName.h"
#include "EditorFixture.h"
#include "PanelPictures.h"

#include <functional>

namespace
{
// A lamp state case: setUp puts the fixture into a state, and lit returns the lamps expected over
// the picture; since lit is a function, its images are decoded when the test runs.
struct LampCase
{
    const char* name;
    std::function<void (EditorTest&)> setUp;
    std::function<std::vector<Lamp>()> lit;
};

void PrintTo (const LampCase& lampCase, std::ostream* os) { *os << lampCase.name; }

class PanelLamps : public EditorTest, public testing::WithParamInterface<LampCase> {};

juce::Point<int> centreOf (ButtonOf button, EditorTest& test)
{
    return ((*test.inspect).*button)().getBounds().getCentre();
}
} // namespace

TEST_P (PanelLamps, ShowTheStateOverThePicture)
{
    GetParam().setUp (*this);
    // One redraw so the panel image shows the state setUp made.
    editor().handleAsyncUpdate();

    const auto& frame = inspect->panelImage();
    const auto lit = GetParam().lit();

    // The places are matched by position only, so a selected lamp replaces the take lamp at the
    // same bank point: selected (1) at (388,52) means the take B place must show the selected
    // image, not the unlit key.
    for (const auto& place : Lamps::everyPlace())
    {
        const auto litHere = std::find_if (lit.begin(), lit.end(), [&] (const Lamp& lamp) { return lamp.position == place.position; });

        if (litHere != lit.end())
            EXPECT_TRUE (showsLamp (frame, *litHere)) << litHere->name << " is not lit";
        else
            EXPECT_TRUE (showsPicture (frame, place.area())) << place.name << " does not show the unlit key";
    }

    // The snapshot is named from the case, e.g. panel-recording.png.
    saveForViewing (editor().createComponentSnapshot (editor().getLocalBounds()), juce::String ("panel-") + GetParam().name);
}

namespace
{
// selectedCoversTake expects only the selected lamp where bank D also holds data;
// bankIndexOutOfRange sets index 4, so no bank lamp is lit; the two Held cases press without
// releasing, so the key lamp shows while held.
const LampCase lampCases[] {
    LampCase { "opened",
               [] (EditorTest&) {},
               [] { return std::vector<Lamp> { Lamps::power(), Lamps::selected (0) }; } },
    LampCase { "takesInAAndC_BSelected",
               [] (EditorTest& t) { t.processor.bankHasData[0] = true; t.processor.bankHasData[2] = true; t.processor.bankIndex = 1; },
               [] { return std::vector<Lamp> { Lamps::power(), Lamps::take (0), Lamps::selected (1), Lamps::take (2) }; } },
    LampCase { "selectedCoversTake",
               [] (EditorTest& t) { t.processor.bankHasData[3] = true; t.processor.bankIndex = 3; },
               [] { return std::vector<Lamp> { Lamps::power(), Lamps::selected (3) }; } },
    LampCase { "bankIndexOutOfRange",
               [] (EditorTest& t) { t.processor.bankIndex = 4; },
               [] { return std::vector<Lamp> { Lamps::power() }; } },
    LampCase { "sidechainOn",
               [] (EditorTest& t) { t.processor.sidechainOn = true; },
               [] { return std::vector<Lamp> { Lamps::power(), Lamps::selected (0), Lamps::sidechain() }; } },
    LampCase { "deleteHeld",
               [] (EditorTest& t) { t.press (centreOf (&TarvixAudioProcessorEditorInspector::deleteButton, t)); },
               [] { return std::vector<Lamp> { Lamps::power(), Lamps::selected (0), Lamps::deleteKey() }; } },
    LampCase { "recordArmed",
               [] (EditorTest& t) { t.processor.record(); },
               [] { return std::vector<Lamp> { Lamps::power(), Lamps::selected (0), Lamps::record() }; } },
    LampCase { "recording",
               [] (EditorTest& t) { t.processor.record(); t.processBlock (true, 0); },
               [] { return std::vector<Lamp> { Lamps::power(), Lamps::selected (0), Lamps::record(), Lamps::play() }; } },
    LampCase { "playingBankBWithTakeInA",
               [] (EditorTest& t) { t.recordTake(); t.processor.bankIndex = 1; t.recordTake(); t.processor.play(); t.processBlock (false, 0); },
               [] { return std::vector<Lamp> { Lamps::power(), Lamps::take (0), Lamps::selected (1), Lamps::play() }; } },
    LampCase { "stopHeld",
               [] (EditorTest& t) { t.press (centreOf (&TarvixAudioProcessorEditorInspector::stopButton, t)); },
               [] { return std::vector<Lamp> { Lamps::power(), Lamps::selected (0), Lamps::stop() }; } } };
} // namespace

INSTANTIATE_TEST_SUITE_P (States, PanelLamps, testing::ValuesIn (lampCases),
    CaseName());

TEST_F (EditorTest, LampsDifferFromTheUnlitKeysTheyCover)
{
    // Otherwise the lamp checks above could not tell a lit key from an unlit one.
    auto lamps = Lamps::everyPlace();

    // Selected lamps are not in everyPlace, so they are added for this check.
    for (int bank = 0; bank < 4; ++bank)
        lamps.push_back (Lamps::selected (bank));

    for (const auto& lamp : lamps)
    {
        // showsLamp returns false for an invalid image, which would let the next expectation pass
        // without checking anything, so a lamp that failed to decode stops the test here.
        ASSERT_TRUE (lamp.image.isValid()) << lamp.name;
        EXPECT_FALSE (showsLamp (panelPicture(), lamp)) << lamp.name;
    }

    // Draws each take lamp over the picture and requires the selected lamp of the same bank not to
    // match it, so the two bank lamps can be told apart.
    for (int bank = 0; bank < 4; ++bank)
    {
        const auto take = Lamps::take (bank);
        // juce::Image copies share pixel data, and the picture may come from the image cache;
        // createCopy keeps the drawing off the shared picture.
        auto takeOverPicture = panelPicture().createCopy();
        juce::Graphics (takeOverPicture).drawImageAt (take.image, take.position.x, take.position.y);
        EXPECT_FALSE (showsLamp (takeOverPicture, Lamps::selected (bank))) << bank;
    }
}

TEST_F (EditorTest, PowerOffShowsThePictureAloneAndKeepsTheBlink)
{
    waitUntilOnDisplay();
    recordTake();
    startPausedPlayback();

    // Eight redraws of a pause give the pattern "......LL", so the blink is in its lit phase at
    // its second frame, which the asserts below read as counter 2 and phase true.
    for (int redraw = 0; redraw < 8; ++redraw)
        editor().handleAsyncUpdate();

    ASSERT_EQ (inspect->blinkCounter(), 2);
    ASSERT_TRUE (inspect->blinkPhase());

    // Every state that would light a lamp is set, and STOP is held, before power goes off; the
    // whole image must then equal the picture while the blink counter and phase stay where they
    // were.
    processor.bankHasData[1] = true;
    processor.sidechainOn = true;
    processor.recordArmed = true;
    processor.transportActive = true;
    press (inspect->stopButton().getBounds().getCentre());
    processor.power = false;
    editor().handleAsyncUpdate();

    EXPECT_TRUE (showsPicture (inspect->panelImage(), inspect->panelImage().getBounds()));
    EXPECT_EQ (inspect->blinkCounter(), 2);
    EXPECT_TRUE (inspect->blinkPhase());
    saveForViewing (editor().createComponentSnapshot (editor().getLocalBounds()), "panel-powerOff");
}

namespace
{
// The PLAY lamp over a run of redraws: 'L' lit, '.' dark.
std::string playLampOverRedraws (EditorTest& test, int redraws)
{
    std::string seen;

    // Each pass is one redraw followed by one sample of the PLAY place.
    for (int i = 0; i < redraws; ++i)
    {
        test.editor().handleAsyncUpdate();
        seen += showsLamp (test.inspect->panelImage(), Lamps::play()) ? 'L' : '.';
    }

    return seen;
}
} // namespace

TEST_F (EditorTest, PausedPlayLampBlinksSixDarkThenSixLit)
{
    recordTake();
    startPausedPlayback();
    ASSERT_TRUE (processor.pausedMirror);

    // 26 redraws of a pause: six dark, six lit, six dark, six lit, then two dark, a period of
    // twelve redraws that starts dark.
    EXPECT_EQ (playLampOverRedraws (*this, 26), "......LLLLLL......LLLLLL..");
    saveForViewing (editor().createComponentSnapshot (editor().getLocalBounds()), "panel-paused");

    // The first play() after a pause resumes, giving a steady lamp; the next one pauses again and
    // the blink restarts from its dark half.
    processor.play();
    EXPECT_EQ (playLampOverRedraws (*this, 3), "LLL") << "a resume makes it steady";

    processor.play();
    EXPECT_EQ (playLampOverRedraws (*this, 8), "......LL") << "a new pause starts dark";
}

TEST_F (EditorTest, HoldingStopResetsTheBlink)
{
    waitUntilOnDisplay();
    recordTake();
    startPausedPlayback();
    EXPECT_EQ (playLampOverRedraws (*this, 8), "......LL");

    const auto stopKey = inspect->stopButton().getBounds().getCentre();
    // Holding STOP after eight redraws gives one lit redraw and then dark ones, with the STOP lamp
    // shown.
    press (stopKey);
    EXPECT_EQ (playLampOverRedraws (*this, 4), "L...");
    EXPECT_TRUE (showsLamp (inspect->panelImage(), Lamps::stop()));

    // Released away from STOP: no click, the pause goes on and blinks from its start.
    dragTo (stopKey + juce::Point<int> (0, 60));
    // Dragging 60 pixels below the key before releasing makes no click, so the pause goes on.
    release();
    ASSERT_TRUE (processor.pausedMirror);
    EXPECT_EQ (playLampOverRedraws (*this, 8), "......LL");

    // Released over STOP: the click stops playback and the lamp stays dark.
    click (stopKey);
    EXPECT_FALSE (processor.pausedMirror);
    // 14 redraws cover more than one full blink period, so a hidden blink would show at least one
    // L.
    EXPECT_EQ (playLampOverRedraws (*this, 14), "..............");
}

TEST_F (EditorTest, EditorOpenedDuringAPauseStartsTheBlinkDark)
{
    recordTake();
    startPausedPlayback();
    EXPECT_EQ (playLampOverRedraws (*this, 8), "......LL");

    // A new editor opened during the same pause starts the blink again from the dark half.
    reopenEditor();
    EXPECT_EQ (playLampOverRedraws (*this, 8), "......LL");
}
