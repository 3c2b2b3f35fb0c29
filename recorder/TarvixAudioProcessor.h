#pragma once

#include "BankEngine.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

class TarvixAudioProcessor : public juce::AudioProcessor
{
public:
    TarvixAudioProcessor();
    ~TarvixAudioProcessor() override;

    const juce::String getName() const override;

    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;

    void processBlock (juce::AudioBuffer<double>& buffer, juce::MidiBuffer& midiMessages) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    bool supportsDoublePrecisionProcessing() const override;

    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;

    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;

    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;

    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // Transport actions of the panel's keys. Each is atomic with respect to the audio frames.
    void record();
    void play();
    void stop();
    void deleteBank();

    // A bank key: selects `bank` unless POWER is off or the transport is armed, busy or paused.
    void selectBank (int32_t bank);

    // Panel state, shared lock-free with the editor's lamps.
    std::atomic<bool> power { true };
    std::atomic<bool> sidechainOn { false };
    std::atomic<bool> recordArmed { false };
    std::atomic<bool> transportActive { false };
    std::atomic<bool> manualPlay { false };
    std::atomic<bool> pausedMirror { false };
    std::atomic<int32_t> bankIndex { 0 };
    std::atomic<bool> bankHasData[BankEngine::numBanks] {};

    std::unique_ptr<BankEngine> engine;

private:
    void stopWhileLocked();

    // The actions and every audio frame run under this lock, so no frame ever sees half an action.
    // The message thread holds it only for a handful of field writes (take storage is freed by the
    // engine's storage thread, or after the lock is released), so the audio thread never waits longer.
    juce::SpinLock transportLock;

    // The 32-bit callback works on this 64-bit copy; it grows only when a larger block arrives.
    juce::AudioBuffer<double> doubleBlock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TarvixAudioProcessor)
};
