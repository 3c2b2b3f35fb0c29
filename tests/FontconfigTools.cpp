/*
 * Runs fontconfig's command-line tools as child processes and reads font file paths from what they
 * print. `runFontconfigTool` is the single runner that both lookups go through. It reports a
 * failed start or a nonzero exit as a test failure.
 */
#include "FontconfigTools.h"

#include <gtest/gtest.h>

juce::String runFontconfigTool (juce::StringArray command, const juce::File& configFile)
{
    // A default File means no set-up was given; `env` then sets FONTCONFIG_FILE for the child
    // alone and leaves the test's own environment untouched.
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
    // Output that is empty or not an absolute path gives a default File.
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

juce::File fontFileDrawingLanguage (const juce::String& fontconfigLanguage)
{
    const auto ranking = runFontconfigTool ({ "fc-match", "--all", "--format=%{index}\t%{outline}\t%{lang}\t%{file}\n",
                                              "sans-serif:lang=" + fontconfigLanguage });

    for (const auto& entry : juce::StringArray::fromLines (ranking))
    {
        const auto fields = juce::StringArray::fromTokens (entry, "\t", {});

        // Fields are face index, outline, languages joined by '|', then file; for example
        // "0\tTrue\ten|fr\t/x.ttf" matches language "fr".
        if (fields.size() == 4 && fields[0] == "0" && fields[1] == "True"
            && juce::StringArray::fromTokens (fields[2], "|", {}).contains (fontconfigLanguage)
            && juce::File::isAbsolutePath (fields[3]))
            return juce::File (fields[3]);
    }

    return {};
}
