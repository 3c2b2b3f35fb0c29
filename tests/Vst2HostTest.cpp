// The built VST 2.4 library, loaded and driven by a minimal host of our own.

#include "CaseName.h"
#include "PanelPictures.h"
#include "WaitUntil.h"
#include "../editor/PanelLayout.h"
#include "host/AboutBoxOnScreen.h"
#include "host/ExpectedIdentity.h"
#include "host/HostWindow.h"
#include "host/TestSignal.h"
#include "host/Vst2Host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

namespace
{
const std::string pluginPath = TARVIX_VST2_PLUGIN;
constexpr int blockSize = 256;

// The number that hosts send to bypass an effect, written out here: a wrong number in the interface
// headers, which both the plug-in and this host read, must not go unnoticed.
constexpr int setBypassOpcode = 44;

// The pin requests, their flags and the stereo arrangement, written out for the same reason.
constexpr int getInputPropertiesOpcode = 33;
constexpr int getOutputPropertiesOpcode = 34;
constexpr int pinIsActive = 1;
constexpr int pinIsFirstOfStereoPair = 2;
constexpr int pinArrangementIsValid = 4;
constexpr int stereoArrangement = 1;

std::string chunk (Vst2Host& host, int programOnly)
{
    void* data = nullptr;
    const auto size = host.dispatch (effGetChunk, programOnly, 0, &data);
    return data != nullptr && size > 0 ? std::string (static_cast<const char*> (data), (size_t) size) : std::string();
}

template <typename Sample>
using Channels = std::vector<std::vector<Sample>>;

// The host's inputs while it plays `signal`: distinct noise for every block of each signal, traceable
// to the signal and the host time it was played at.
template <typename Sample>
Channels<Sample> signalAt (unsigned signal, int64_t time)
{
    return noiseChannels<Sample> (4, blockSize, signal * 1000 + (unsigned) (time / blockSize));
}

// The host plays, or stands, for `blocks` blocks from `from` with `signal` on all four inputs; each
// block's output must be the main input of `heard` at the same time, bit for bit.
template <typename Sample>
void expectHeard (Vst2Host& host, bool playing, int64_t from, int blocks, unsigned signal, unsigned heard, const char* what)
{
    for (int block = 0; block < blocks; ++block)
    {
        const auto time = from + block * blockSize;
        host.setTransport (playing, (double) time);
        auto inputs = signalAt<Sample> (signal, time);
        Channels<Sample> outputs (2, std::vector<Sample> (blockSize, Sample (7)));
        host.process (inputs, outputs);

        auto mainInput = signalAt<Sample> (heard, time);
        mainInput.resize (2);
        EXPECT_EQ (outputs, mainInput) << what << ", block " << block;
    }
}

template <typename Sample>
void expectMainInputPassesThrough (Vst2Host& host, bool playing)
{
    expectHeard<Sample> (host, playing, 0, 4, 0, 0, "the main input passes through");
}
} // namespace

TEST (Vst2Plugin, EffectRecordCarriesTheIdentity)
{
    Vst2Host host (pluginPath);
    ASSERT_TRUE (host.loaded());
    ASSERT_NE (host.effect(), nullptr);
    const auto& effect = *host.effect();

    EXPECT_EQ (effect.magic, kEffectMagic);
    EXPECT_EQ (effect.uniqueID, expected::pluginCode);
    EXPECT_EQ (effect.version, expected::versionCode);
    EXPECT_EQ (effect.numPrograms, 1);
    EXPECT_EQ (effect.numParams, 0);
    // The side-chain counts even though this host never feeds it anything special.
    EXPECT_EQ (effect.numInputs, 4);
    EXPECT_EQ (effect.numOutputs, 2);
    EXPECT_EQ (effect.initialDelay, 0);
    EXPECT_EQ (effect.flags, 0x1231);
    EXPECT_NE (effect.processReplacing, nullptr);
    EXPECT_NE (effect.processDoubleReplacing, nullptr);
}

TEST (Vst2Plugin, DispatcherAnswersTheIdentity)
{
    Vst2Host host (pluginPath);
    ASSERT_NE (host.effect(), nullptr);

    EXPECT_EQ (host.text (effGetEffectName), expected::name);
    EXPECT_EQ (host.text (effGetVendorString), expected::vendor);
    EXPECT_EQ (host.text (effGetProductString), expected::name);
    EXPECT_EQ (host.dispatch (effGetVendorVersion), expected::versionCode);
    EXPECT_EQ (host.dispatch (effGetPlugCategory), kPlugCategEffect);
    EXPECT_EQ (host.dispatch (effGetVstVersion), 2400);
    EXPECT_EQ (host.text (effGetProgramName), "");
    EXPECT_EQ (host.dispatch (effGetProgram), 0);
}

TEST (Vst2Plugin, CapabilitiesRefuseMidi)
{
    Vst2Host host (pluginPath);
    ASSERT_NE (host.effect(), nullptr);

    for (const auto* capability : { "receiveVstEvents", "receiveVstMidiEvent", "receiveVstMidiEvents",
                                    "sendVstEvents", "sendVstMidiEvent", "sendVstMidiEvents" })
        EXPECT_EQ (host.canDo (capability), -1) << capability;

    EXPECT_EQ (host.canDo ("MPE"), 0);
}

TEST (Vst2Plugin, HostReportingVersionZeroGetsNoEffect)
{
    Vst2Host host (pluginPath, 0);
    ASSERT_TRUE (host.loaded());
    EXPECT_EQ (host.effect(), nullptr);
}

TEST (Vst2Plugin, AcceptsDoublePrecisionWhileSuspended)
{
    Vst2Host host (pluginPath);
    ASSERT_NE (host.effect(), nullptr);

    EXPECT_EQ (host.dispatch (effSetProcessPrecision, 0, kVstProcessPrecision64), 1);
}

TEST (Vst2Plugin, PassesTheMainInputThroughWhileIdle)
{
    for (const bool doublePrecision : { false, true })
    {
        for (const bool playing : { false, true })
        {
            SCOPED_TRACE (testing::Message() << "double " << doublePrecision << ", playing " << playing);
            Vst2Host host (pluginPath);
            ASSERT_NE (host.effect(), nullptr);
            host.start (48000.0, blockSize, doublePrecision);

            if (doublePrecision)
                expectMainInputPassesThrough<double> (host, playing);
            else
                expectMainInputPassesThrough<float> (host, playing);

            // The wrapper asked this host for its transport while processing.
            EXPECT_GT (host.timeQueries(), 0);
        }
    }
}

TEST (Vst2Plugin, TakesTheHostsBypassAndPassesTheMainInputThrough)
{
    Vst2Host host (pluginPath);
    ASSERT_NE (host.effect(), nullptr);
    ASSERT_EQ (host.canDo ("bypass"), 1);
    host.start (48000.0, blockSize, false);

    for (const int bypassed : { 1, 0 })
    {
        SCOPED_TRACE (testing::Message() << "bypassed " << bypassed);
        EXPECT_EQ (host.dispatch (setBypassOpcode, 0, bypassed), 1);
        expectMainInputPassesThrough<float> (host, true);
    }
}

TEST (Vst2Plugin, DescribesEveryPinAsPartOfItsStereoPair)
{
    Vst2Host host (pluginPath);
    ASSERT_NE (host.effect(), nullptr);

    struct Pin
    {
        int opcode, index;
        const char* label;
        const char* shortLabel;
        int flags;
    };

    constexpr auto left = pinIsActive | pinIsFirstOfStereoPair | pinArrangementIsValid;
    constexpr auto right = pinIsActive | pinArrangementIsValid;
    const Pin pins[] { { getInputPropertiesOpcode, 0, "Input L", "Input L", left },
                       { getInputPropertiesOpcode, 1, "Input R", "Input R", right },
                       { getInputPropertiesOpcode, 2, "Sidechain L", "Sidechai", left },
                       { getInputPropertiesOpcode, 3, "Sidechain R", "Sidechai", right },
                       { getOutputPropertiesOpcode, 0, "Output L", "Output L", left },
                       { getOutputPropertiesOpcode, 1, "Output R", "Output R", right } };

    for (const auto& pin : pins)
    {
        SCOPED_TRACE (pin.label);
        // Hosts pass the whole record, which is larger than fst-dev declares it.
        std::array<char, 128> record {};
        ASSERT_EQ (host.dispatch (pin.opcode, pin.index, 0, record.data()), 1);

        VstPinProperties properties;
        std::memcpy (&properties, record.data(), sizeof (properties));
        EXPECT_STREQ (properties.label, pin.label);
        EXPECT_STREQ (record.data() + offsetof (VstPinProperties, shortLabel), pin.shortLabel);
        EXPECT_EQ (properties.flags, pin.flags);
        EXPECT_EQ (properties.arrangementType, stereoArrangement);
    }

    std::array<char, 128> record {};
    EXPECT_EQ (host.dispatch (getInputPropertiesOpcode, 4, 0, record.data()), 0);
    EXPECT_EQ (host.dispatch (getOutputPropertiesOpcode, 2, 0, record.data()), 0);
}

TEST (Vst2Plugin, ChunksHoldTheStateBlock)
{
    Vst2Host host (pluginPath);
    ASSERT_NE (host.effect(), nullptr);

    EXPECT_EQ (chunk (host, 0), expected::stateBlock());
    EXPECT_EQ (chunk (host, 1), expected::stateBlock());
}

TEST (Vst2Plugin, ForeignChunksChangeNothing)
{
    Vst2Host host (pluginPath);
    ASSERT_NE (host.effect(), nullptr);
    host.start (48000.0, blockSize, false);

    const auto own = expected::stateBlock();
    std::string garbage (1000, '\0');

    for (size_t i = 0; i < garbage.size(); ++i)
        garbage[i] = (char) (i * 37 + 11);

    const std::string chunks[] = { own, garbage, own.substr (0, 30), own.substr (0, 8), std::string ("VC2!\0\0\0\0", 8), "" };

    for (const auto& foreign : chunks)
    {
        for (const int programOnly : { 0, 1 })
        {
            std::string copy = foreign;
            host.dispatch (effSetChunk, programOnly, (VstIntPtr) copy.size(), copy.empty() ? nullptr : copy.data());

            EXPECT_EQ (chunk (host, 0), own);
            expectMainInputPassesThrough<float> (host, false);
        }
    }
}

TEST (Vst2Plugin, LoadsProcessesAndUnloadsRepeatedly)
{
    for (int round = 0; round < 8; ++round)
    {
        Vst2Host host (pluginPath);
        ASSERT_NE (host.effect(), nullptr);
        host.start (44100.0 + round * 1000.0, blockSize, round % 2 == 1);

        if (round % 2 == 1)
            expectMainInputPassesThrough<double> (host, round % 4 == 1);
        else
            expectMainInputPassesThrough<float> (host, round % 4 == 0);
    }
}

namespace
{
constexpr int takeBlocks = 4;
constexpr int64_t takeStart = 48000;
constexpr unsigned firstSignal = 1, secondSignal = 2;

struct Precision
{
    std::string name;
    bool doublePrecision;
};

// The effect's editor opened in a host window on the display, as a host opens it.
class Vst2EditorInHostWindow : public testing::Test
{
protected:
    void openEditor (bool doublePrecision)
    {
        ASSERT_NE (host->effect(), nullptr);
        host->start (48000.0, blockSize, doublePrecision);

        ERect* size = nullptr;
        host->dispatch (effEditGetRect, 0, 0, &size);
        ASSERT_NE (size, nullptr);
        // Below where the other tests open their windows.
        window = std::make_unique<HostWindow> (juce::Rectangle<int> (40, 400, size->right - size->left,
                                                                     size->bottom - size->top));
        ASSERT_NE (window->parentHandle(), nullptr);
        ASSERT_EQ (host->dispatch (effEditOpen, 0, 0, window->parentHandle()), 1);
        editorOpen = true;

        ASSERT_TRUE (waitUntilShowing ([] (const auto& frame) { return showsLamp (frame, Lamps::power())
                                                                    && showsPicture (frame, Lamps::record().area()); },
                                       "opened"));
    }

    void closeEditor()
    {
        if (editorOpen)
            host->dispatch (effEditClose);

        editorOpen = false;
    }

    void TearDown() override { closeEditor(); }

    // What hosts do while idle: they handle their windows' events and give the editor its idle call,
    // in which the framework's Linux event loop runs on the host's thread.
    void idle()
    {
        window->dispatchEvents();
        host->dispatch (effEditIdle);
        pauseBriefly();
    }

    // Waits until the window shows what is asked, idling meanwhile.
    bool waitUntilShowing (const std::function<bool (const juce::Image&)>& expected, const juce::String& viewName)
    {
        juce::Image frame;

        if (waitUntil ([&] { frame = window->picture(); return frame.isValid() && expected (frame); }, 10.0, [this] { idle(); }))
            return true;

        saveForViewing (frame, "vst2-" + viewName + "-unexpected");
        return false;
    }

    std::unique_ptr<Vst2Host> host = std::make_unique<Vst2Host> (pluginPath);
    std::unique_ptr<HostWindow> window;

private:
    bool editorOpen = false;
};

// Only the panel's own buttons arm RECORD and end a take: the effect has no parameters.
class Vst2BypassedByTheHost : public Vst2EditorInHostWindow,
                              public testing::WithParamInterface<Precision>
{
protected:
    void SetUp() override { openEditor (GetParam().doublePrecision); }

    // Clicks the control and waits until the RECORD lamp shows it armed, or no longer.
    void click (const Lamp& control, bool armedAfter)
    {
        ASSERT_TRUE (window->click (control.area().getCentre())) << control.name;
        EXPECT_TRUE (waitUntilShowing ([armedAfter] (const auto& frame) { return armedAfter ? showsLamp (frame, Lamps::record())
                                                                                           : showsPicture (frame, Lamps::record().area()); },
                                       juce::String ("after-") + control.name))
            << "the click on " << control.name << " took no effect";
    }

    VstIntPtr bypass (bool on) { return host->dispatch (setBypassOpcode, 0, on ? 1 : 0); }

    void expectPlayingFromTakeStart (unsigned signal, unsigned heard, const char* what)
    {
        expectHeard (true, takeStart, takeBlocks, signal, heard, what);
    }

    // One block with the host stopped, after the take's time: nothing plays then.
    void hostStops() { expectHeard (false, takeStart + takeBlocks * blockSize, 1, firstSignal, firstSignal, "host stopped"); }

private:
    void expectHeard (bool playing, int64_t from, int blocks, unsigned signal, unsigned heard, const char* what)
    {
        if (GetParam().doublePrecision)
            ::expectHeard<double> (*host, playing, from, blocks, signal, heard, what);
        else
            ::expectHeard<float> (*host, playing, from, blocks, signal, heard, what);
    }
};
} // namespace

TEST_P (Vst2BypassedByTheHost, RecordsNothingThoughRecordIsArmed)
{
    click (Lamps::record(), true);
    EXPECT_EQ (bypass (true), 1);
    expectPlayingFromTakeStart (firstSignal, firstSignal, "bypassed, the input passes through");
    click (Lamps::stop(), false);
    EXPECT_EQ (bypass (false), 1);
    hostStops();

    // A take recorded while bypassed would play here instead of the input.
    expectPlayingFromTakeStart (secondSignal, secondSignal, "no take was recorded");
}

TEST_P (Vst2BypassedByTheHost, PlaysNoTakeUntilTheBypassEnds)
{
    click (Lamps::record(), true);
    expectPlayingFromTakeStart (firstSignal, firstSignal, "recording, the input passes through");
    click (Lamps::stop(), false);
    hostStops();

    EXPECT_EQ (bypass (true), 1);
    expectPlayingFromTakeStart (secondSignal, secondSignal, "bypassed, the take does not play");
    EXPECT_EQ (bypass (false), 1);
    expectPlayingFromTakeStart (secondSignal, firstSignal, "the take plays once the bypass ends");
}

INSTANTIATE_TEST_SUITE_P (Precisions, Vst2BypassedByTheHost,
                          testing::Values (Precision { "Float", false }, Precision { "Double", true }), CaseName());

namespace
{
using Vst2EditorAboutBox = Vst2EditorInHostWindow;
} // namespace

TEST_F (Vst2EditorAboutBox, LeavesTheHostRunningAndGoesWithTheUnloadedLibrary)
{
    openEditor (false);
    double longestIdleSeconds = 0.0;
    bool shown = false;

    {
        const ForgottenAboutBoxCloser closer (5.0);
        ASSERT_TRUE (window->click (PanelLayout::logo.getCentre()));

        shown = waitUntil (isAboutBoxShown, 10.0, [&]
        {
            const auto start = Clock::now();
            idle();
            longestIdleSeconds = std::max (longestIdleSeconds, secondsSince (start));
        });
    }

    EXPECT_TRUE (shown) << "no About box on the display";
    EXPECT_LT (longestIdleSeconds, 2.5) << "the host was held until the About box closed";

    // With the box up, the host closes the editor; the box stays until the host closes the effect
    // and unloads the library.
    closeEditor();
    EXPECT_TRUE (isAboutBoxShown()) << "the About box went with the editor";
    host.reset();

    EXPECT_FALSE (LoadedLibrary::isInProcess (pluginPath));
    EXPECT_FALSE (isAboutBoxShown()) << "the About box outlived the library";
}

#ifdef __linux__
// The host itself, checked against a VST 2.4 plug-in that another maker built on other headers.
TEST (Vst2TestHost, ReadsAnotherMakersEffectSanely)
{
    Vst2Host host ("/usr/lib/lxvst/DragonflyRoomReverb-vst.so");
    ASSERT_TRUE (host.loaded());
    ASSERT_NE (host.effect(), nullptr);
    const auto& effect = *host.effect();

    EXPECT_EQ (effect.magic, kEffectMagic);
    EXPECT_EQ (effect.numInputs, 2);
    EXPECT_EQ (effect.numOutputs, 2);
    EXPECT_NE (effect.uniqueID, 0);
    EXPECT_NE (effect.flags & effFlagsCanReplacing, 0);
    EXPECT_EQ (host.text (effGetEffectName), "Dragonfly Room Reverb");
    EXPECT_EQ (host.text (effGetVendorString), "Michael Willis");
    EXPECT_EQ (host.dispatch (effGetVstVersion), 2400);

    host.start (48000.0, 256, false);
    host.setTransport (true, 0.0);
    auto inputs = noiseChannels<float> (2, 256, 1);
    std::vector<std::vector<float>> outputs (2, std::vector<float> (256));
    host.process (inputs, outputs);

    for (const auto& channel : outputs)
        for (const auto sample : channel)
            ASSERT_TRUE (std::isfinite (sample));
}
#endif
