// The built binaries as a third-party host sees them: Ardour's headless plug-in scanners.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include <sys/wait.h>

namespace
{
// output holds stdout and stderr together; exitCode stays -1 when the pipe cannot be opened or the
// scanner does not exit normally.
struct ScanResult
{
    int exitCode = -1;
    std::string output;
};

// Runs one scanner verbosely with a private cache folder, so nothing of the user's is read or kept.
ScanResult scan (const std::string& scanner, const std::string& plugin)
{
    // mkdtemp replaces the six X characters in place, so the template has to be a writable array.
    char cacheTemplate[] = "/tmp/tarvix-scan-XXXXXX";
    const std::filesystem::path cache = mkdtemp (cacheTemplate);
    // The scanner runs under env with its library folder on LD_LIBRARY_PATH and the temporary
    // folder as XDG_CACHE_HOME; 2>&1 puts its messages in the same output as its record.
    const auto command = "env LD_LIBRARY_PATH=/usr/lib/ardour7 XDG_CACHE_HOME='" + cache.string() + "' /usr/lib/ardour7/"
                       + scanner + " -v '" + plugin + "' 2>&1";

    ScanResult result;

    if (auto* pipe = popen (command.c_str(), "r"))
    {
        std::array<char, 4096> buffer;

        // Reads until fread returns 0, at end of output or on error.
        while (auto read = fread (buffer.data(), 1, buffer.size(), pipe))
            result.output.append (buffer.data(), read);

        const auto status = pclose (pipe);
        result.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    }

    // The cache folder is removed whether or not the scan succeeded.
    std::filesystem::remove_all (cache);
    return result;
}

// The value of `name` in the first element `element` of the scanner's cache record.
std::string attribute (const std::string& output, const std::string& element, const std::string& name)
{
    std::smatch match;
    // Requires whitespace after the element name, so a longer name that begins with it does not
    // match.
    const std::regex elementPattern ("<" + element + "\\s[^>]*>");

    if (! std::regex_search (output, match, elementPattern))
        return "(no " + element + ")";

    const auto tag = match.str();
    // The leading whitespace keeps a name from matching the end of another: "id" does not match
    // inside " uid=".
    const std::regex attributePattern ("\\s" + name + "=\"([^\"]*)\"");

    return std::regex_search (tag, match, attributePattern) ? match.str (1) : "(no " + name + ")";
}

struct Expectation
{
    const char* attribute;
    const char* value;
};

void expectRecord (const ScanResult& result, const std::string& element, std::initializer_list<Expectation> expectations)
{
    // A failed scan prints the whole output and skips the attribute checks.
    ASSERT_EQ (result.exitCode, 0) << result.output;

    // Each attribute is checked on its own and named in its failure, so one wrong value does not
    // hide the others.
    for (const auto& expectation : expectations)
        EXPECT_EQ (attribute (result.output, element, expectation.attribute), expectation.value) << expectation.attribute;
}
} // namespace

TEST (ThirdPartyScanner, ReadsTheVst3Bundle)
{
    expectRecord (scan ("ardour-vst3-scanner", TARVIX_VST3_BUNDLE), "VST3Info",
                  { { "uid", "5653544F6C7A6C746172766978000000" },
                    { "name", "Tarvix" },
                    { "vendor", "VARNO-AUDIO" },
                    { "category", "Fx" },
                    { "version", "1.0.2" },
                    { "sdk-version", "VST 3.6.13" },
                    { "url", "https://" TARVIX_MAKER_HOST "/" },
                    { "email", "support@varno-audio.com" },
                    { "n_inputs", "2" },
                    { "n_aux_inputs", "2" },
                    { "n_outputs", "2" },
                    { "n_aux_outputs", "0" },
                    { "n_midi_inputs", "0" },
                    { "n_midi_outputs", "0" } });
}

TEST (ThirdPartyScanner, ReadsTheVst2Library)
{
    // The VST2 record counts main and side-chain inputs together as 4, where the VST3 record
    // reports 2 inputs and 2 aux inputs.
    expectRecord (scan ("ardour-vst-scanner", TARVIX_VST2_PLUGIN), "VST2Info",
                  { { "id", "1332509292" },  // "Olzl"
                    { "name", "Tarvix" },
                    { "creator", "VARNO-AUDIO" },
                    { "category", "Effect" },
                    { "n_inputs", "4" },
                    { "n_outputs", "2" },
                    { "n_midi_inputs", "0" },
                    { "n_midi_outputs", "0" },
                    { "is_instrument", "0" },
                    { "can_process_replace", "1" },
                    { "has_editor", "1" } });
}
