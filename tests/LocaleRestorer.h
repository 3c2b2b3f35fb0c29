#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Puts the locale that gives the display language (LC_ALL) back as it was, set or not, when it goes.
class LocaleRestorer
{
public:
    ~LocaleRestorer()
    {
        if (original.has_value())
            setenv ("LC_ALL", original->c_str(), 1);
        else
            unsetenv ("LC_ALL");
    }

private:
    static std::optional<std::string> read()
    {
        if (const auto* value = std::getenv ("LC_ALL"))
            return value;

        return std::nullopt;
    }

    const std::optional<std::string> original = read();
};

// The locale that gives the display language, for one test.
class ScopedDisplayLanguage
{
public:
    explicit ScopedDisplayLanguage (const char* locale) { setenv ("LC_ALL", locale, 1); }

private:
    const LocaleRestorer restorer;
};
