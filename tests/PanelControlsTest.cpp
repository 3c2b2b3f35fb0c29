/*
 * Checks the editor's clickable keys through the shared editor fixture: each button must occupy
 * exactly one fixed rectangle, the notification button must cover part of the logo only while
 * shown, and clicks on bank, power, sidechain, transport and delete keys must change the
 * processor's state as each test expects. Buttons are reached through ButtonOf pointers to
 * inspector member functions, called on the fixture's inspect object. The parameter tables are
 * instantiated with CaseName as the gtest name generator, and each has a PrintTo overload so
 * failures name the case. Several tests first drive the processor with processBlock, record, play
 * or recordTake, so the order of calls inside a test matters.
 */
#include "CaseName.h"
#include "EditorFixture.h"

#include <functional>

namespace
{
using Inspector = TarvixAudioProcessorEditorInspector;

// One row of the hit-area table: a label for the case, the accessor that reaches the button, and
// the rectangle in editor coordinates that the button must fill exactly.
struct HitArea
{
    const char* name;
    ButtonOf button;
    // Given as (x, y, width, height); right and bottom edges are exclusive, so POWER { 59, 52, 59,
    // 48 } covers x 59..117 and y 52..99.
    juce::Rectangle<int> area;
};

// gtest prints parameters with PrintTo in failure messages; printing only the label keeps them
// short.
void PrintTo (const HitArea& hitArea, std::ostream* os) { *os << hitArea.name; }

class HitAreas : public EditorTest, public testing::WithParamInterface<HitArea> {};
} // namespace

TEST_P (HitAreas, CoverTheirWholeRectangleAndNothingMore)
{
    const auto& [name, buttonOf, area] = GetParam();
    // Calls the accessor on the inspector and keeps the address, because getComponentAt is
    // compared by pointer identity.
    juce::Component* const button = &((*inspect).*buttonOf)();

    // The four corner pixels inside the rectangle; for POWER these are (59,52), (117,52), (59,99)
    // and (117,99).
    const juce::Point<int> inside[] { area.getTopLeft(), { area.getRight() - 1, area.getY() },
                                      { area.getX(), area.getBottom() - 1 }, area.getBottomRight() - juce::Point<int> (1, 1) };
    // One pixel past an edge beside a corner: left of and above the top-left, right of and below
    // the bottom-right; for POWER (58,52), (59,51), (118,99) and (117,100).
    const juce::Point<int> outside[] { area.getTopLeft() - juce::Point<int> (1, 0), area.getTopLeft() - juce::Point<int> (0, 1),
                                       area.getBottomRight() - juce::Point<int> (0, 1), area.getBottomRight() - juce::Point<int> (1, 0) };

    for (const auto point : inside)
        EXPECT_EQ (editor().getComponentAt (point), button) << point.toString();

    // Outside points must hit the editor itself, so no neighbouring component may reach into the
    // pixel next to any key.
    for (const auto point : outside)
        EXPECT_EQ (editor().getComponentAt (point), &editor()) << point.toString();
}

// The four bank keys are each 54 pixels wide and start at x 326, 388, 451 and 513, the same
// top-left points the lamp pictures use for the bank lamps.
INSTANTIATE_TEST_SUITE_P (Controls, HitAreas, testing::Values (
    HitArea { "POWER", &Inspector::powerButton, { 59, 52, 59, 48 } },
    HitArea { "bankA", &Inspector::bankAButton, { 326, 52, 54, 55 } },
    HitArea { "bankB", &Inspector::bankBButton, { 388, 52, 54, 55 } },
    HitArea { "bankC", &Inspector::bankCButton, { 451, 52, 54, 55 } },
    HitArea { "bankD", &Inspector::bankDButton, { 513, 52, 54, 55 } },
    HitArea { "SIDECHAIN", &Inspector::sidechainButton, { 161, 122, 55, 18 } },
    HitArea { "DELETE", &Inspector::deleteButton, { 224, 122, 55, 18 } },
    HitArea { "RECORD", &Inspector::recordButton, { 597, 52, 54, 55 } },
    HitArea { "PLAY", &Inspector::playButton, { 659, 52, 54, 55 } },
    HitArea { "STOP", &Inspector::stopButton, { 722, 52, 54, 55 } },
    HitArea { "logo", &Inspector::logoButton, { 684, 7, 121, 35 } }),
    CaseName());

TEST_F (EditorTest, NotificationButtonLiesInFrontOfTheLogoWhileShown)
{
    auto& notification = inspect->notificationButton();
    EXPECT_FALSE (notification.isVisible());
    // (795,20) lies inside the logo (x 684..804, y 7..41) and, later, inside the notification too,
    // so it shows which of the two is in front.
    EXPECT_EQ (editor().getComponentAt (795, 20), &inspect->logoButton());

    // Setting the flag alone changes nothing on screen; the timer callback is what reads it and
    // shows or hides the button.
    inspect->newVersionAvailable() = true;
    editor().timerCallback();

    ASSERT_TRUE (notification.isVisible());
    EXPECT_EQ (notification.getBounds(), juce::Rectangle<int> (790, 6, 24, 24));

    // (790,7) and (804,29) lie where notification and logo overlap; (813,6) is the notification's
    // top-right pixel, above and right of the logo.
    for (const auto point : { juce::Point<int> (795, 20), { 790, 7 }, { 804, 29 }, { 813, 6 } })
        EXPECT_EQ (editor().getComponentAt (point), &notification) << point.toString();

    // One pixel left of the notification still belongs to the logo, so the notification covers
    // only its own 24 by 24 square.
    EXPECT_EQ (editor().getComponentAt (789, 20), &inspect->logoButton());

    // Clearing the flag takes another timer tick to hide the button and give the pixel back to the
    // logo.
    inspect->newVersionAvailable() = false;
    editor().timerCallback();
    EXPECT_FALSE (notification.isVisible());
    EXPECT_EQ (editor().getComponentAt (795, 20), &inspect->logoButton());
}

namespace
{
// A starting state for the bank-guard test: setUp is run on the fixture before the click, and
// selects says whether the click may change the bank.
struct BankGuardCase
{
    const char* name;
    std::function<void (EditorTest&)> setUp;
    bool selects;
};

void PrintTo (const BankGuardCase& guardCase, std::ostream* os) { *os << guardCase.name; }

class BankGuard : public EditorTest, public testing::WithParamInterface<BankGuardCase> {};
} // namespace

TEST_P (BankGuard, SelectsOnlyWhilePoweredAndIdle)
{
    GetParam().setUp (*this);
    // Every setUp leaves bank 0 selected, so a bank index of 2 afterwards can only come from the
    // click on bank C.
    ASSERT_EQ (processor.bankIndex, 0);

    click (inspect->bankCButton().getBounds().getCentre());

    EXPECT_EQ (processor.bankIndex, GetParam().selects ? 2 : 0);
}

namespace
{
// Only the idle state and a host block with nothing recorded or played allow selection; power off,
// record armed, recording, playing after PLAY and paused all refuse it.
const BankGuardCase bankGuardCases[] {
    BankGuardCase { "idle", [] (EditorTest&) {}, true },
    BankGuardCase { "hostPlayingNothingRecordedOrPlayed", [] (EditorTest& t) { t.processBlock (true, 0); }, true },
    BankGuardCase { "powerOff", [] (EditorTest& t) { t.processor.power = false; }, false },
    BankGuardCase { "recordArmedBeforeTheHostPlays", [] (EditorTest& t) { t.processor.record(); }, false },
    BankGuardCase { "recording", [] (EditorTest& t) { t.processor.record(); t.processBlock (true, 0); }, false },
    BankGuardCase { "playingFromPlay", [] (EditorTest& t) { t.recordTake(); t.processor.play(); t.processBlock (false, 0); }, false },
    BankGuardCase { "paused", [] (EditorTest& t) { t.recordTake(); t.startPausedPlayback(); }, false } };
} // namespace

INSTANTIATE_TEST_SUITE_P (States, BankGuard, testing::ValuesIn (bankGuardCases),
    CaseName());

// The order D, B, A, C gives the index sequence 0 to 3 to 1 to 0 to 2, so each click must change
// the index and a key that did nothing would fail.
TEST_F (EditorTest, EachBankButtonSelectsItsBank)
{
    const ButtonOf banks[] { &Inspector::bankDButton, &Inspector::bankBButton, &Inspector::bankAButton, &Inspector::bankCButton };
    const int expected[] { 3, 1, 0, 2 };

    for (int i = 0; i < 4; ++i)
    {
        click (((*inspect).*banks[i])().getBounds().getCentre());
        EXPECT_EQ (processor.bankIndex, expected[i]);
    }
}

TEST_F (EditorTest, PowerTogglesAndSwitchingItOffStopsATake)
{
    // (117,99) is the bottom-right inside pixel of the POWER rectangle, so the click lands on the
    // key's last corner pixel.
    const auto power = juce::Point<int> (117, 99);

    processor.record();
    processBlock (true, 0);
    ASSERT_TRUE (processor.transportActive);

    // Switching power off must disarm, stop the transport and keep what was recorded in bank 0.
    click (power);
    EXPECT_FALSE (processor.power);
    EXPECT_FALSE (processor.recordArmed);
    EXPECT_FALSE (processor.transportActive);
    EXPECT_TRUE (processor.bankHasData[0]) << "the take stays in its bank";

    click (power);
    EXPECT_TRUE (processor.power);
    // A host block with a later time after switching back on must not restart the transport or
    // re-arm recording.
    processBlock (true, 16);
    EXPECT_FALSE (processor.transportActive) << "switching on starts nothing";
    EXPECT_FALSE (processor.recordArmed);
}

TEST_F (EditorTest, SidechainTogglesWhateverTheState)
{
    const auto sidechain = inspect->sidechainButton().getBounds().getCentre();

    click (sidechain);
    EXPECT_TRUE (processor.sidechainOn);

    // Sidechain stays clickable with power off, unlike bank selection in the bank-guard cases.
    processor.power = false;
    click (sidechain);
    EXPECT_FALSE (processor.sidechainOn);
    click (sidechain);
    EXPECT_TRUE (processor.sidechainOn);
}

TEST_F (EditorTest, TransportKeysCallTheirActions)
{
    // Returns the centre of any button reached through a ButtonOf accessor.
    const auto centreOf = [this] (ButtonOf button) { return ((*inspect).*button)().getBounds().getCentre(); };

    click (centreOf (&Inspector::recordButton));
    EXPECT_TRUE (processor.recordArmed);

    // One host block runs between arming and STOP; bank 0 is checked for data after STOP.
    processBlock (true, 0);
    click (centreOf (&Inspector::stopButton));
    EXPECT_FALSE (processor.recordArmed);
    EXPECT_TRUE (processor.bankHasData[0]);
    processBlock (false, 16);

    click (centreOf (&Inspector::playButton));
    EXPECT_TRUE (processor.manualPlay);
    EXPECT_TRUE (processor.transportActive);
    processBlock (false, 16);

    // A second PLAY during manual play pauses, and a third resumes; pausedMirror and
    // transportActive always hold opposite values across these clicks.
    click (centreOf (&Inspector::playButton));
    EXPECT_TRUE (processor.pausedMirror);
    EXPECT_FALSE (processor.transportActive);

    click (centreOf (&Inspector::playButton));
    EXPECT_FALSE (processor.pausedMirror);
    EXPECT_TRUE (processor.transportActive);

    click (centreOf (&Inspector::stopButton));
    EXPECT_FALSE (processor.transportActive);
    EXPECT_FALSE (processor.manualPlay);

    // DELETE clears the selected bank, bank 0 here, after the transport has been stopped.
    click (centreOf (&Inspector::deleteButton));
    EXPECT_FALSE (processor.bankHasData[0]);
}

TEST_F (EditorTest, PowerOffLeavesEveryOtherControlWorking)
{
    recordTake();
    // Power off is set directly on the processor; the clicks below must still act on the transport
    // and the bank.
    processor.power = false;
    const auto centreOf = [this] (ButtonOf button) { return ((*inspect).*button)().getBounds().getCentre(); };

    click (centreOf (&Inspector::playButton));
    EXPECT_TRUE (processor.transportActive);
    click (centreOf (&Inspector::stopButton));
    EXPECT_FALSE (processor.transportActive);
    click (centreOf (&Inspector::recordButton));
    EXPECT_TRUE (processor.recordArmed);
    // STOP before DELETE clears the armed state set by RECORD.
    click (centreOf (&Inspector::stopButton));
    click (centreOf (&Inspector::deleteButton));
    EXPECT_FALSE (processor.bankHasData[0]);
}
