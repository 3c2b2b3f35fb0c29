#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

namespace
{
// The calling thread is the host's message thread for the whole run.
struct HostFramework : testing::Environment
{
    void SetUp() override { framework = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { framework.reset(); }

    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> framework;
};

[[maybe_unused]] auto* const hostFramework = testing::AddGlobalTestEnvironment (new HostFramework);
} // namespace
