/*
 * Checks that the processor's saved state carries none of its panel or takes. Every instance
 * writes the same 67-byte block, and that block reads back as an empty settings element. Loading
 * any block, whether well-formed, damaged or empty, leaves the processor as it was. Snapshot
 * records everything a load could alter so two moments can be compared, and bringIntoUse makes
 * each of those fields differ from a fresh rig.
 */
#include "ProcessorRig.h"

#include <gtest/gtest.h>

namespace
{
const std::string expectedText = R"(<?xml version="1.0" encoding="UTF-8"?> <MYPLUGINSETTINGS/>)";

juce::MemoryBlock stateOf (juce::AudioProcessor& processor)
{
    // The block starts with 21 stale bytes, so the 67-byte size check fails if the state is added
    // to what the block already held instead of replacing it.
    juce::MemoryBlock state ("left over from before", 21);
    processor.getStateInformation (state);
    return state;
}

// Everything a saved state could touch: the panel and the takes.
struct Snapshot
{
    bool power, sidechainOn, recordArmed, transportActive, manualPlay, pausedMirror;
    int32_t bankIndex;
    bool hasData[BankEngine::numBanks];
    // Bank b's left take sits at index 2b and its right take at 2b + 1.
    std::vector<double> takes[2 * BankEngine::numBanks];

    explicit Snapshot (TarvixAudioProcessor& p)
        : power (p.power), sidechainOn (p.sidechainOn), recordArmed (p.recordArmed), transportActive (p.transportActive),
          manualPlay (p.manualPlay), pausedMirror (p.pausedMirror), bankIndex (p.bankIndex)
    {
        for (int32_t bank = 0; bank < BankEngine::numBanks; ++bank)
        {
            hasData[bank] = p.bankHasData[bank];
            takes[2 * bank] = p.engine->leftTake (bank);
            takes[2 * bank + 1] = p.engine->rightTake (bank);
        }
    }

    bool operator== (const Snapshot& o) const
    {
        return std::tie (power, sidechainOn, recordArmed, transportActive, manualPlay, pausedMirror, bankIndex)
                   == std::tie (o.power, o.sidechainOn, o.recordArmed, o.transportActive, o.manualPlay, o.pausedMirror, o.bankIndex)
            && std::equal (std::begin (hasData), std::end (hasData), std::begin (o.hasData))
            && std::equal (std::begin (takes), std::end (takes), std::begin (o.takes));
    }
};

// A processor with a take in bank A, RECORD armed for bank B and SIDECHAIN on.
void bringIntoUse (ProcessorRig& rig)
{
    rig.processor.record();
    rig.hostPlays (100);
    rig.runBlock();
    rig.processor.stop();
    rig.hostStops();
    // A block run with the host stopped after STOP clears the latch that STOP set while the host
    // played.
    rig.runBlock();
    rig.processor.selectBank (1);
    rig.processor.record();
    rig.processor.sidechainOn = true;
}
} // namespace

TEST (SavedState, IsTheSame67ByteBlockWhateverThePanelAndTakes)
{
    ProcessorRig fresh, used;
    bringIntoUse (used);

    const auto state = stateOf (fresh.processor);
    // 4 bytes of tag, 4 of length, the 58 bytes of expectedText and one terminating zero make 67.
    ASSERT_EQ (state.getSize(), 67u);

    const auto* bytes = static_cast<const uint8_t*> (state.getData());
    EXPECT_EQ (std::string (bytes, bytes + 4), "VC2!");
    // The length field counts the text only, without its terminating zero: 58 = 66 - 8.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), 58u);
    EXPECT_EQ (std::string (bytes + 8, bytes + 66), expectedText);
    EXPECT_EQ (bytes[66], 0);

    // A rig with a take, another bank selected, RECORD armed and SIDECHAIN on writes the same
    // bytes as a fresh one.
    EXPECT_EQ (stateOf (used.processor), state);
}

TEST (SavedState, ReadsBackAsAnEmptySettingsElement)
{
    TarvixAudioProcessor processor;
    const auto state = stateOf (processor);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), (int) state.getSize());

    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("MYPLUGINSETTINGS"));
    EXPECT_EQ (xml->getNumAttributes(), 0);
    EXPECT_EQ (xml->getNumChildElements(), 0);
}

TEST (SavedState, LoadingAnyBlockChangesNothing)
{
    ProcessorRig rig;
    bringIntoUse (rig);
    const Snapshot before (rig.processor);

    auto ownState = stateOf (rig.processor);
    auto wrongMagic = ownState;
    static_cast<char*> (wrongMagic.getData())[0] = 'X';
    auto zeroLength = ownState;
    // Zeroes the length field, so the header claims no text although the text follows.
    std::memset (static_cast<char*> (zeroLength.getData()) + 4, 0, 4);

    // Besides the processor's own state: a wrong tag, a zero length, a header with no text, a
    // block shorter than the tag, and 1000 zero bytes.
    const std::vector<juce::MemoryBlock> blocks { ownState, wrongMagic, zeroLength,
                                                  juce::MemoryBlock (ownState.getData(), 8),
                                                  juce::MemoryBlock (ownState.getData(), 3),
                                                  juce::MemoryBlock (1000, true) };

    for (const auto& block : blocks)
    {
        rig.processor.setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_TRUE (Snapshot (rig.processor) == before);
    }

    rig.processor.setStateInformation (nullptr, 0);
    EXPECT_TRUE (Snapshot (rig.processor) == before);
}

TEST (SavedState, AProjectReopenedInANewInstanceStartsEmpty)
{
    ProcessorRig rig;
    bringIntoUse (rig);
    const auto state = stateOf (rig.processor);

    TarvixAudioProcessor reopened;
    reopened.setStateInformation (state.getData(), (int) state.getSize());

    ProcessorRig fresh;
    // The reopened instance is compared with a freshly built rig, not with the used one: the take,
    // bank and panel of the used rig do not come back.
    EXPECT_TRUE (Snapshot (reopened) == Snapshot (fresh.processor));
}
