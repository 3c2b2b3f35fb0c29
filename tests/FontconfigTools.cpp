#include "FontconfigTools.h"

#include <gtest/gtest.h>

juce::String runFontconfigTool (juce::StringArray command, const juce::File& configFile)
{
    if (configFile != juce::File())
    {
        command.insert (0, "env");
        command.insert (1, "FONTCONFIG_FILE=" + configFile.getFullPathName());
    }

    juce::ChildProcess tool;

    if (! tool.start (command))
    {
        ADD_FAILURE() << "cannot start " << command.joinIntoString (" ");
        return {};
    }

    const auto output = tool.readAllProcessOutput();
    EXPECT_EQ (tool.getExitCode(), 0u) << command.joinIntoString (" ") << ": " << output;
    return output;
}

juce::File fontFileFontconfigPicks (const juce::String& fontconfigLanguage, const juce::File& configFile)
{
    const auto path = runFontconfigTool ({ "fc-match", "--format=%{file}", "sans-serif:lang=" + fontconfigLanguage }, configFile);
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}
