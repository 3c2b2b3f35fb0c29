/*
 * Connects the host and the panel to a BankEngine. The panel's record, play, stop, deleteBank and
 * selectBank change the transport flags under transportLock. processBlock reads the host's play
 * head, ends recording or playback when the host jumps back or stops, then hands every frame to
 * the engine while holding the same lock. The frame comes from the sidechain when one is switched
 * on, otherwise from the main bus, and the result overwrites the main bus. Float blocks run
 * through the double path by way of a copy.
 */
#include "TarvixAudioProcessor.h"

#include "TarvixAudioProcessorEditor.h"

namespace
{
constexpr auto relaxed = std::memory_order_relaxed;
} // namespace

// Main input and output, plus a stereo sidechain input; the engine lives on the heap.
TarvixAudioProcessor::TarvixAudioProcessor()
    : juce::AudioProcessor (BusesProperties()
                              .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                              .withOutput ("Output", juce::AudioChannelSet::stereo(), true)
                              .withInput ("Sidechain", juce::AudioChannelSet::stereo(), true)),
      engine (std::make_unique<BankEngine>())
{
}

TarvixAudioProcessor::~TarvixAudioProcessor() = default;

const juce::String TarvixAudioProcessor::getName() const { return JucePlugin_Name; }

void TarvixAudioProcessor::prepareToPlay (double, int) {}
void TarvixAudioProcessor::releaseResources() {}

bool TarvixAudioProcessor::supportsDoublePrecisionProcessing() const { return true; }
double TarvixAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool TarvixAudioProcessor::acceptsMidi() const { return false; }
bool TarvixAudioProcessor::producesMidi() const { return false; }
bool TarvixAudioProcessor::isMidiEffect() const { return false; }

juce::AudioProcessorEditor* TarvixAudioProcessor::createEditor()
{
    return new TarvixAudioProcessorEditor (*this);
}

bool TarvixAudioProcessor::hasEditor() const { return true; }

int TarvixAudioProcessor::getNumPrograms() { return 1; }
int TarvixAudioProcessor::getCurrentProgram() { return 0; }
void TarvixAudioProcessor::setCurrentProgram (int) {}
const juce::String TarvixAudioProcessor::getProgramName (int) { return {}; }
void TarvixAudioProcessor::changeProgramName (int, const juce::String&) {}

void TarvixAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    copyXmlToBinary (juce::XmlElement ("MYPLUGINSETTINGS"), destData);
}

// Nothing of a project is restored: takes live in memory only.
void TarvixAudioProcessor::setStateInformation (const void*, int) {}

// Main output mono or stereo with a matching main input; the sidechain layout is not checked here.
bool TarvixAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto out = layouts.getMainOutputChannelSet();

    if (out != juce::AudioChannelSet::mono() && out != juce::AudioChannelSet::stereo())
        return false;

    return layouts.getMainInputChannelSet() == out;
}

// Only arms; the take itself starts in processSample once the host plays.
void TarvixAudioProcessor::record()
{
    const juce::SpinLock::ScopedLockType lock (transportLock);

    if (! transportActive.load (relaxed))
        recordArmed.store (true, relaxed);
}

void TarvixAudioProcessor::play()
{
    const juce::SpinLock::ScopedLockType lock (transportLock);

    // Ignored while recording or armed, or when the selected bank is empty.
    if (engine->recording || ! bankHasData[bankIndex.load (relaxed)].load (relaxed) || recordArmed.load (relaxed))
        return;

    if (engine->playing)
    {
        // Pause and transportActive flip together: playing gives paused true with the transport
        // off, and pressing again gives paused false with it back on.
        engine->paused = ! engine->paused;
        pausedMirror.store (engine->paused, relaxed);
        transportActive.store (! transportActive.load (relaxed), relaxed);
    }
    else
    {
        // manualPlay keeps playback going without the host playing, since processBlock then does
        // not stop it.
        transportActive.store (true, relaxed);
        manualPlay.store (true, relaxed);
    }
}

void TarvixAudioProcessor::stop()
{
    const juce::SpinLock::ScopedLockType lock (transportLock);
    stopWhileLocked();
}

// The caller holds transportLock.
void TarvixAudioProcessor::stopWhileLocked()
{
    recordArmed.store (false, relaxed);
    transportActive.store (false, relaxed);
    manualPlay.store (false, relaxed);

    if (engine->recording)
    {
        engine->recording = false;
        const auto bank = bankIndex.load (relaxed);
        // A take whose very first frame could not be stored holds nothing to play.
        bankHasData[bank].store (engine->takeLength (bank) > 0, relaxed);
    }

    engine->playing = false;
    engine->lastRecordTime = 0;
    // The latch keeps processSample from starting playback again until processBlock sees the host
    // stopped and clears it.
    engine->stopLatch = true;
    engine->paused = false;
    engine->takeCannotGrow = false;
    pausedMirror.store (false, relaxed);
}

void TarvixAudioProcessor::deleteBank()
{
    // Declared outside the locked scope, so a take swapped in here is freed at the function's end,
    // after the lock is released.
    std::vector<double> discardedL, discardedR;

    {
        const juce::SpinLock::ScopedLockType lock (transportLock);

        // Refused while a take is armed with the transport running.
        if (transportActive.load (relaxed) && recordArmed.load (relaxed))
            return;

        const auto bank = bankIndex.load (relaxed);
        engine->bankStartTime[bank] = 0;

        // Normally the storage thread frees the take; when it is behind, this thread does, unlocked.
        if (! engine->discardTake (bank))
        {
            discardedL.swap (engine->leftTake (bank));
            discardedR.swap (engine->rightTake (bank));
        }

        bankHasData[bank].store (false, relaxed);
    }
}

void TarvixAudioProcessor::selectBank (int32_t bank)
{
    const juce::SpinLock::ScopedLockType lock (transportLock);

    if (power.load (relaxed) && ! transportActive.load (relaxed) && ! pausedMirror.load (relaxed) && ! recordArmed.load (relaxed))
        bankIndex.store (bank, relaxed);
}

void TarvixAudioProcessor::processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer&)
{
    auto mainBus = getBusBuffer (buffer, true, 0);
    auto sidechainBus = getBusBuffer (buffer, true, 1);
    const auto numFrames = buffer.getNumSamples();

    // With fewer than two channels either way, outR aliases outL.
    const bool mono = mainBus.getNumChannels() < 2 || getTotalNumOutputChannels() < 2;
    double* const outL = mainBus.getNumChannels() > 0 ? mainBus.getWritePointer (0) : nullptr;
    double* const outR = mono ? outL : mainBus.getWritePointer (1);

    bool hostPlaying = false;
    int64_t blockTime = 0;

    // Without a play head or a position, the host counts as stopped at time 0.
    if (auto* hostPlayHead = getPlayHead())
    {
        if (const auto position = hostPlayHead->getPosition())
        {
            hostPlaying = position->getIsPlaying();
            blockTime = position->getTimeInSamples().orFallback (0);
        }
    }

    {
        const juce::SpinLock::ScopedLockType lock (transportLock);

        // The host's time went back past the last recorded frame (a loop or rewind): the take
        // ends.
        if (engine->recording && engine->lastRecordTime > blockTime)
            stopWhileLocked();

        if (! hostPlaying)
        {
            // A host stop ends recording and host-driven playback, but not playback started by
            // play().
            if ((engine->recording || engine->playing) && ! manualPlay.load (relaxed))
                stopWhileLocked();

            engine->stopLatch = false;
        }
    }

    // Power off leaves the buffer as it came, and the engine does not advance.
    if (! power.load (relaxed))
        return;

    const auto sidechainChannels = sidechainBus.getNumChannels();
    const double* srcL = outL;
    const double* srcR = outR;

    if (sidechainChannels == 0)
    {
        sidechainOn.store (false, relaxed);
    }
    else
    {
        srcL = sidechainBus.getReadPointer (0);
        // A mono sidechain feeds both sides from its one channel.
        srcR = sidechainBus.getReadPointer (sidechainChannels > 1 ? 1 : 0);
    }

    if (outL == nullptr || outR == nullptr || srcL == nullptr || srcR == nullptr || numFrames <= 0)
        return;

    for (int i = 0; i < numFrames; ++i)
    {
        // Locked per frame, so panel calls fall between frames rather than waiting out a whole
        // block.
        const juce::SpinLock::ScopedLockType lock (transportLock);

        const bool fromSidechain = sidechainChannels > 0 && sidechainOn.load (relaxed);

        engine->processSample (fromSidechain ? srcL[i] : outL[i],
                               fromSidechain ? srcR[i] : outR[i],
                               outL + i, outR + i,
                               recordArmed.load (relaxed),
                               transportActive.load (relaxed),
                               hostPlaying,
                               blockTime,
                               bankIndex.load (relaxed),
                               bankHasData,
                               mono);

        if (engine->takeCannotGrow)
            stopWhileLocked();

        // Keeping the transport active makes record() and selectBank refuse while a take records
        // or plays.
        if (engine->recording || (engine->playing && ! engine->paused))
            transportActive.store (true, relaxed);
    }
}

void TarvixAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    // The second argument keeps doubleBlock's memory whenever it is already large enough.
    doubleBlock.makeCopyOf (buffer, true);
    processBlock (doubleBlock, midiMessages);

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* destination = buffer.getWritePointer (channel);
        const auto* source = doubleBlock.getReadPointer (channel);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            destination[i] = static_cast<float> (source[i]);
    }
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new TarvixAudioProcessor();
}
