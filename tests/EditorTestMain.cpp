#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

// The editor tests run on the framework's message thread, in windows on a real X display.
int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);

    // The build lists the tests where there may be no display; listing needs no framework.
    if (testing::GTEST_FLAG (list_tests))
        return RUN_ALL_TESTS();

    const juce::ScopedJuceInitialiser_GUI framework;
    return RUN_ALL_TESTS();
}
