// Identity that the AAX deliverable would announce, checked without the AAX SDK: the build's
// settings and the framework's plug-in ID rule applied to this processor.

#include "TarvixAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
constexpr int32_t fourCharacterCode (const char (&code)[5])
{
    return (int32_t) ((uint32_t) code[0] << 24 | (uint32_t) code[1] << 16 | (uint32_t) code[2] << 8 | (uint32_t) code[3]);
}
} // namespace

TEST (AaxIdentity, SettingsOfTheBuild)
{
    EXPECT_STREQ (JUCE_STRINGIFY (JucePlugin_AAXIdentifier), "com.varno-audio.Tarvix");
    EXPECT_EQ (JucePlugin_AAXManufacturerCode, fourCharacterCode ("Manu"));
    EXPECT_EQ (JucePlugin_AAXProductId, fourCharacterCode ("Olzl"));
    EXPECT_EQ (JucePlugin_AAXCategory, 0);
    EXPECT_EQ (JucePlugin_AAXDisableBypass, 0);
    EXPECT_EQ (JucePlugin_AAXDisableMultiMono, 0);
    EXPECT_STREQ (JucePlugin_Desc, "Tarvix");
    EXPECT_STREQ (JucePlugin_Manufacturer, "VARNO-AUDIO");
    EXPECT_EQ (JucePlugin_VersionCode, 0x10002);
}

// The AAX wrapper registers one component per main input and output stem format that the
// processor accepts, with plug-in IDs by the framework's rule.
TEST (AaxIdentity, ComponentsAreMonoAndStereoWithTheFrameworksIds)
{
    TarvixAudioProcessor processor;

    const juce::AudioChannelSet stemFormats[] = {
        juce::AudioChannelSet::mono(),          juce::AudioChannelSet::stereo(),        juce::AudioChannelSet::createLCR(),
        juce::AudioChannelSet::createLCRS(),    juce::AudioChannelSet::quadraphonic(),  juce::AudioChannelSet::create5point0(),
        juce::AudioChannelSet::create5point1(), juce::AudioChannelSet::create7point1(),
    };

    std::vector<std::pair<int32_t, int32_t>> registered;

    for (const auto& in : stemFormats)
    {
        for (const auto& out : stemFormats)
        {
            juce::AudioProcessor::BusesLayout layout;
            layout.inputBuses = { in, juce::AudioChannelSet::mono() };
            layout.outputBuses = { out };

            if (processor.checkBusesLayoutSupported (layout))
                registered.emplace_back (processor.getAAXPluginIDForMainBusConfig (in, out, false),
                                         processor.getAAXPluginIDForMainBusConfig (in, out, true));
        }
    }

    const std::vector<std::pair<int32_t, int32_t>> expected {
        { fourCharacterCode ("jcbb"), fourCharacterCode ("jybb") },
        { fourCharacterCode ("jccc"), fourCharacterCode ("jycc") },
    };

    EXPECT_EQ (registered, expected);
}
