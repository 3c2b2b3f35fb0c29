// The built Tarvix.vst3 in the framework's VST3 host, its editor in a window on the X display, driven
// by real clicks from xdotool while the host plays a known signal.

#include "MessageLoop.h"
#include "PanelPictures.h"
#include "host/AboutBoxOnScreen.h"
#include "host/HostWindow.h"
#include "host/TestSignal.h"
#include "host/Vst3Host.h"
#include "../editor/PanelLayout.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int takeBlocks = 4;
constexpr juce::int64 takeStart = 48000;

class PluginWindow
{
public:
    PluginWindow()
    {
        plugin = host.load (sampleRate, blockSize);

        if (plugin == nullptr)
            return;

        plugin->setPlayHead (&playHead);
        plugin->prepareToPlay (sampleRate, blockSize);

        editor.reset (plugin->createEditorIfNeeded());
        editor->setTopLeftPosition (40, 40);
        editor->addToDesktop (0);
        editor->setVisible (true);
    }

    ~PluginWindow()
    {
        closeEditor();

        if (plugin != nullptr)
            plugin->releaseResources();
    }

    bool isOpen() const { return editor != nullptr; }

    void closeEditor() { editor.reset(); }

    // What the display shows in the window, as a person would see it.
    juce::Image picture() const { return screenshot (editor->getPeer()->getNativeHandle()); }

    // Runs the host's message loop, which also serves the plug-in's, until the window shows what is asked.
    bool waitUntilShowing (const std::function<bool (const juce::Image&)>& expected, const juce::String& viewName)
    {
        for (int attempt = 0; attempt < 50; ++attempt)
        {
            runMessageLoop (100);
            const auto frame = picture();

            if (frame.isValid() && expected (frame))
            {
                saveForViewing (frame, "end-to-end-" + viewName);
                return true;
            }
        }

        saveForViewing (picture(), "end-to-end-" + viewName + "-unexpected");
        return false;
    }

    // A real click of the display's pointer at a point of the panel.
    bool click (juce::Point<int> panelPoint)
    {
        const auto clicked = clickOnScreen (editor->localPointToGlobal (panelPoint));
        runMessageLoop (100);
        return clicked;
    }

    // One block of the host: the signal at host time `time` on the main input; the main output comes back.
    std::vector<std::vector<float>> process (bool hostPlaying, juce::int64 time)
    {
        playHead.playing = hostPlaying;
        playHead.timeInSamples = time;

        const auto channels = juce::jmax (plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
        juce::AudioBuffer<float> buffer (channels, blockSize);
        buffer.clear();

        for (int channel = 0; channel < 2; ++channel)
            buffer.copyFrom (channel, 0, signalAt (time)[(size_t) channel].data(), blockSize);

        juce::MidiBuffer midi;
        plugin->processBlock (buffer, midi);

        std::vector<std::vector<float>> output;

        for (int channel = 0; channel < 2; ++channel)
            output.emplace_back (buffer.getReadPointer (channel), buffer.getReadPointer (channel) + blockSize);

        return output;
    }

    // The host's input: distinct noise for every block, traceable to the host time it was played at.
    static std::vector<std::vector<float>> signalAt (juce::int64 time)
    {
        return noiseChannels<float> (2, blockSize, (unsigned) (time / blockSize));
    }

private:
    Vst3Host host { TARVIX_VST3_BUNDLE };
    HostPlayHead playHead;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
};

bool lit (const juce::Image& frame, const Lamp& lamp)  { return showsLamp (frame, lamp); }
bool dark (const juce::Image& frame, const Lamp& lamp) { return showsPicture (frame, lamp.area()); }
juce::Point<int> centreOf (const Lamp& lamp)           { return lamp.area().getCentre(); }
} // namespace

TEST (EndToEnd, OneRecordingStartToFinishWithClicksOnThePanel)
{
    PluginWindow window;
    ASSERT_TRUE (window.isOpen());

    ASSERT_TRUE (window.waitUntilShowing ([] (const auto& f) { return lit (f, Lamps::power()) && lit (f, Lamps::selected (0))
                                                                    && dark (f, Lamps::record()) && dark (f, Lamps::play()); },
                                          "opened"));

    ASSERT_TRUE (window.click (centreOf (Lamps::record())));
    EXPECT_TRUE (window.waitUntilShowing ([] (const auto& f) { return lit (f, Lamps::record()) && dark (f, Lamps::play()); },
                                          "armed"));

    for (int block = 0; block < takeBlocks; ++block)
    {
        const auto time = takeStart + block * blockSize;
        EXPECT_EQ (window.process (true, time), PluginWindow::signalAt (time)) << "the source passes through while it is recorded";
    }

    EXPECT_TRUE (window.waitUntilShowing ([] (const auto& f) { return lit (f, Lamps::record()) && lit (f, Lamps::play()); },
                                          "recording"));

    ASSERT_TRUE (window.click (centreOf (Lamps::stop())));
    EXPECT_TRUE (window.waitUntilShowing ([] (const auto& f) { return dark (f, Lamps::record()) && dark (f, Lamps::play()); },
                                          "stopped"));

    const auto afterTake = takeStart + takeBlocks * blockSize;
    EXPECT_EQ (window.process (true, afterTake), PluginWindow::signalAt (afterTake)) << "STOP latches playback off while the host plays";
    window.process (false, afterTake + blockSize);

    // Another bank selected, bank A shows that it holds a take.
    ASSERT_TRUE (window.click (centreOf (Lamps::selected (1))));
    EXPECT_TRUE (window.waitUntilShowing ([] (const auto& f) { return lit (f, Lamps::take (0)) && lit (f, Lamps::selected (1)); },
                                          "take-in-bank-A"));
    ASSERT_TRUE (window.click (centreOf (Lamps::selected (0))));
    EXPECT_TRUE (window.waitUntilShowing ([] (const auto& f) { return lit (f, Lamps::selected (0)); }, "bank-A-again"));

    // The host plays again from the take's start: the take replaces the input, looped.
    for (int block = 0; block < takeBlocks + 2; ++block)
    {
        const auto takeBlock = block % takeBlocks;
        EXPECT_EQ (window.process (true, takeStart + block * blockSize), PluginWindow::signalAt (takeStart + takeBlock * blockSize))
            << "block " << block << " plays take block " << takeBlock;
    }

    EXPECT_TRUE (window.waitUntilShowing ([] (const auto& f) { return lit (f, Lamps::play()) && dark (f, Lamps::record()); },
                                          "playing"));

    window.process (false, takeStart);
    EXPECT_TRUE (window.waitUntilShowing ([] (const auto& f) { return dark (f, Lamps::play()); }, "host-stopped"));
}

// The framework shuts down in the module as its last instance goes, and takes a dialog that is up
// with it; the host keeps the module loaded.
TEST (EndToEnd, AboutBoxFromTheLogoStaysUntilTheHostRemovesTheInstance)
{
    auto window = std::make_unique<PluginWindow>();
    ASSERT_TRUE (window->isOpen());
    ASSERT_TRUE (window->waitUntilShowing ([] (const auto& f) { return lit (f, Lamps::power()); }, "before-about-box"));

    {
        const ForgottenAboutBoxCloser closer (5.0);
        ASSERT_TRUE (window->click (PanelLayout::logo.getCentre()));
        EXPECT_TRUE (waitUntil (isAboutBoxShown, 10.0, [] { runMessageLoop (20); })) << "no About box on the display";
    }

    window->closeEditor();
    runMessageLoop (100);
    EXPECT_TRUE (isAboutBoxShown()) << "the About box went with the editor";

    window.reset();
    EXPECT_FALSE (isAboutBoxShown()) << "the About box outlived the instance";
}
