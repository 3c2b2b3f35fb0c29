#pragma once

// A plug-in library loaded into this process as a host loads it: dlopen on Linux, LoadLibrary on
// Windows.

#include <string>

class LoadedLibrary
{
public:
    explicit LoadedLibrary (const std::string& path);
    ~LoadedLibrary();

    LoadedLibrary (const LoadedLibrary&) = delete;
    LoadedLibrary& operator= (const LoadedLibrary&) = delete;

    bool isLoaded() const { return handle != nullptr; }
    void* getHandle() const { return handle; }

    // The exported function `name`, or nullptr.
    template <typename Function>
    Function find (const char* name) const { return reinterpret_cast<Function> (findSymbol (name)); }

    // Whether the library at `path` is in this process at all, loaded by anyone.
    static bool isInProcess (const std::string& path);

private:
    void* findSymbol (const char* name) const;

    void* handle = nullptr;
};
