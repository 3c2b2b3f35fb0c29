/*
 * Opens a library in the constructor and closes it in the destructor. A failed load leaves the
 * handle null, and then every lookup through findSymbol returns nullptr. isInProcess asks the
 * loader without keeping a reference of its own.
 */
#include "LoadedLibrary.h"

#ifdef _WIN32
 #include <windows.h>
#else
 #include <dlfcn.h>
#endif

#ifdef _WIN32
LoadedLibrary::LoadedLibrary (const std::string& path)
    : handle (LoadLibraryA (path.c_str()))
{
}

LoadedLibrary::~LoadedLibrary()
{
    if (handle != nullptr)
        FreeLibrary (static_cast<HMODULE> (handle));
}

void* LoadedLibrary::findSymbol (const char* name) const
{
    return handle != nullptr ? reinterpret_cast<void*> (GetProcAddress (static_cast<HMODULE> (handle), name)) : nullptr;
}

bool LoadedLibrary::isInProcess (const std::string& path)
{
    return GetModuleHandleA (path.c_str()) != nullptr;
}
#else
// RTLD_NOW resolves every symbol at load, so a missing dependency makes the load itself fail.
// RTLD_LOCAL keeps the plug-in's symbols out of the global namespace.
LoadedLibrary::LoadedLibrary (const std::string& path)
    : handle (dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL))
{
}

LoadedLibrary::~LoadedLibrary()
{
    if (handle != nullptr)
        dlclose (handle);
}

void* LoadedLibrary::findSymbol (const char* name) const
{
    return handle != nullptr ? dlsym (handle, name) : nullptr;
}

bool LoadedLibrary::isInProcess (const std::string& path)
{
    // RTLD_NOLOAD returns a handle only if the library is already loaded. That handle still adds a
    // reference, so it is closed again right away.
    auto* loaded = dlopen (path.c_str(), RTLD_NOW | RTLD_NOLOAD);

    if (loaded == nullptr)
        return false;

    dlclose (loaded);
    return true;
}
#endif
